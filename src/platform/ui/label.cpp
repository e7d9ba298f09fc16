#include "platform/ui/label.h"

#include "platform/ui/theme_manager.h"

#include <QPainter>
#include <QStyle>

namespace kelza::ui {

Label::Label(const QString &text, TextStylePicker style, QWidget *parent)
    : QLabel(parent)
    , m_style(std::move(style))
{
    setTextFormat(Qt::PlainText);
    setText(text);
    applyFont();
    onThemeChanged(this, &Label::applyFont);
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

QSize Label::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    return m_elided ? QSize(0, hint.height()) : hint;
}

void Label::applyFont()
{
    const QFont font = m_style(currentTheme()).font();
    if (font != this->font())
        setFont(font);
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_style(currentTheme()).color);
    const int inset = margin();
    const QRect box = contentsRect().adjusted(inset, inset, -inset, -inset);
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    QString shown = text();
    if (m_elided)
        shown = fontMetrics().elidedText(shown, Qt::ElideRight, box.width());
    else if (wordWrap())
        flags |= Qt::TextWordWrap;
    style()->drawItemText(&painter, box, flags, palette, isEnabled(), shown, QPalette::WindowText);
}

} // namespace kelza::ui
