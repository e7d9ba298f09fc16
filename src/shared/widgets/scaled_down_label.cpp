#include "shared/widgets/scaled_down_label.h"

#include "platform/ui/theme_manager.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kelza {

ScaledDownLabel::ScaledDownLabel(const QString &text, ui::TextStylePicker style, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(std::move(style))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void ScaledDownLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QFont ScaledDownLabel::shownFont() const
{
    const ui::TextStyle style = m_style(ui::currentTheme());
    QFont font = style.font();
    const qreal natural = QFontMetricsF(font).horizontalAdvance(m_text);
    if (natural > width() && natural > 0 && width() > 0)
        font.setPixelSize(qMax(1, qFloor(style.size * width() / natural)));
    return font;
}

QSize ScaledDownLabel::sizeHint() const
{
    const QFont font = m_style(ui::currentTheme()).font();
    const QFontMetricsF metrics(font);
    return {qCeil(metrics.horizontalAdvance(m_text)), qCeil(metrics.height())};
}

QSize ScaledDownLabel::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ScaledDownLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(shownFont());
    painter.setPen(m_style(ui::currentTheme()).color);
    painter.drawText(QRectF(rect()), m_alignment | Qt::TextSingleLine, m_text);
}

} // namespace kelza
