#include "platform/ui/label.h"

#include "platform/ui/theme_manager.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace kelza::ui {

Label::Label(const QString &text, TextStylePicker style, QWidget *parent)
    : QLabel(parent)
    , m_style(std::move(style))
{
    setTextFormat(Qt::PlainText);
    setText(text);
    applyFont();
}

TextStyle Label::shownStyle() const
{
    return m_style(currentTheme());
}

void Label::setText(const QString &text)
{
    QLabel::setText(text);
    // The tool tip of a label never cut stays the owner's.
    if (isCut())
        setToolTip(text);
}

void Label::setElided(bool elided)
{
    m_elided = elided;
    setWordWrap(false);
    setToolTip(elided ? text() : QString());
    setSizePolicy(elided ? QSizePolicy::Ignored : QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    updateGeometry();
    update();
}

void Label::setMaxLines(int lines)
{
    if (lines == 1) {
        setElided(true);
    } else {
        m_elided = false;
        setWordWrap(true);
        setToolTip(lines > 1 ? text() : QString());
    }
    m_maxLines = lines;
    updateGeometry();
    update();
}

QStringList Label::wrappedLines(int width) const
{
    QStringList lines;
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (m_maxLines > 0 && lines.size() == m_maxLines - 1) {
            // The last line allowed takes the rest of the text, cut to the width.
            lines.append(fontMetrics().elidedText(text().mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.append(text().mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList Label::shownLines() const
{
    const int inset = margin();
    return wrappedLines(contentsRect().width() - 2 * inset);
}

int Label::heightForWidth(int width) const
{
    const int height = QLabel::heightForWidth(width);
    if (m_maxLines <= 1)
        return height;
    const QMargins margins = contentsMargins();
    const int limit = m_maxLines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
    return qMin(height, limit);
}

QSize Label::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    return m_elided ? QSize(0, hint.height()) : hint;
}

void Label::applyFont()
{
    const QFont font = shownStyle().font();
    if (font != this->font())
        setFont(font);
}

void Label::changeEvent(QEvent *event)
{
    // A new theme comes with a new palette; it may set this style in another size or weight.
    if (event->type() == QEvent::PaletteChange)
        applyFont();
    QLabel::changeEvent(event);
}

void Label::paintEvent(QPaintEvent *event)
{
    const QColor color = shownStyle().color;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) {
        // A selectable text is drawn by the label's text control, in the palette's colour.
        if (palette().color(QPalette::WindowText) != color) {
            // Only this role is the label's own: the others still follow its parent's.
            QPalette own;
            own.setColor(QPalette::WindowText, color);
            setPalette(own);
        }
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    const int inset = margin();
    const QRect box = contentsRect().adjusted(inset, inset, -inset, -inset);
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    QString shown = text();
    if (m_elided)
        shown = fontMetrics().elidedText(shown, Qt::ElideRight, box.width());
    else if (m_maxLines > 1)
        shown = wrappedLines(box.width()).join(u'\n');
    else if (wordWrap())
        flags |= Qt::TextWordWrap;
    style()->drawItemText(&painter, box, flags, palette, isEnabled(), shown, QPalette::WindowText);
}

} // namespace kelza::ui
