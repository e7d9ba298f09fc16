#include "platform/ui/label.h"

#include "platform/ui/plain_tool_tip.h"
#include "platform/ui/theme_manager.h"

#include <QEvent>
#include <QHelpEvent>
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

std::optional<QSize> Label::oneLineSize() const
{
    // What QLabel measures otherwise: a text control's document, a pixmap, a mnemonic, an indent.
    const bool selectable = textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // An empty text is measured as a text or as nothing at all, depending on the texts before.
    if (text().isEmpty() || wordWrap() || textFormat() != Qt::PlainText || selectable || !pixmap().isNull() ||
        buddy() || indent() >= 0 || frameWidth() > 0)
        return std::nullopt;
    ensurePolished();
    if (!m_measured || m_measured->text != text() || m_measured->font != font()) {
        // Centring is left out, as QLabel does, to keep its rounding out of the size; tabs are
        // expanded, as QLabel always does.
        const int flags =
            (int(QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment())) &
             ~(Qt::AlignVCenter | Qt::AlignHCenter)) |
            Qt::TextExpandTabs;
        m_measured = MeasuredText{text(), font(), fontMetrics().boundingRect(0, 0, 2000, 2000, flags, text()).size()};
    }
    const QMargins margins = contentsMargins();
    const int inset = 2 * margin();
    return QSize(m_measured->size.width() + inset + margins.left() + margins.right(),
                 m_measured->size.height() + inset + margins.top() + margins.bottom())
        .expandedTo(minimumSize());
}

QSize Label::sizeHint() const
{
    if (const std::optional<QSize> size = oneLineSize())
        return *size;
    return QLabel::sizeHint();
}

QSize Label::minimumSizeHint() const
{
    const std::optional<QSize> size = oneLineSize();
    const QSize hint = size ? *size : QLabel::minimumSizeHint();
    if (m_elided)
        return QSize(0, hint.height());
    // Lines that break anywhere and end with an ellipsis fit any width: a long word does
    // not widen the label.
    if (m_maxLines > 1)
        return QSize(qMin(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("…"))), hint.height());
    return hint;
}

void Label::applyFont()
{
    const QFont font = shownStyle().font();
    if (font != this->font())
        setFont(font);
}

bool Label::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
        showPlainToolTip(static_cast<QHelpEvent *>(event)->globalPos(), toolTip(), this);
        return true;
    }
    return QLabel::event(event);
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
    if ((textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) ||
        textFormat() == Qt::RichText) {
        // A selectable or rich text is drawn by the label's text control, in the palette's colour.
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
