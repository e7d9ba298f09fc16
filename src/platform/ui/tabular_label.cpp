#include "platform/ui/tabular_label.h"

#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza::ui {

TabularLabel::TabularLabel(const QString &text, TextStylePicker style, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(std::move(style))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyFont();
    onThemeChanged(this, &TabularLabel::applyFont);
}

void TabularLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    const bool resized = text.size() != m_text.size();
    m_text = text;
    if (resized)
        updateGeometry();
    update();
}

void TabularLabel::applyFont()
{
    const QFont font = m_style(currentTheme()).font();
    if (font != this->font()) {
        setFont(font);
        updateGeometry();
    }
    update();
}

int TabularLabel::digitWidth() const
{
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = qMax(widest, fontMetrics().horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

int TabularLabel::charWidth(QChar character) const
{
    return character.isDigit() ? digitWidth() : fontMetrics().horizontalAdvance(character);
}

QSize TabularLabel::sizeHint() const
{
    int width = 0;
    for (const QChar character : m_text)
        width += charWidth(character);
    return {width, fontMetrics().height()};
}

void TabularLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_style(currentTheme()).color);
    const int cell = digitWidth();
    int x = qMax(0, (width() - sizeHint().width()) / 2);
    for (const QChar character : m_text) {
        const int advance = character.isDigit() ? cell : fontMetrics().horizontalAdvance(character);
        painter.drawText(QRect(x, 0, advance, height()), Qt::AlignCenter, QString(character));
        x += advance;
    }
}

} // namespace kelza::ui
