#include "shared/widgets/pill_text.h"

#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/scaled_down_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

PillText::PillText(const QString &text, ui::ColorRole fill, ui::TextStylePicker style, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_label(new ScaledDownLabel(text, style))
    , m_fill(std::move(fill))
    , m_style(std::move(style))
    , m_radius(radius)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(AppSpacing::xxs, AppSpacing::xxs, AppSpacing::xxs, AppSpacing::xxs);
    m_label->setAlignment(Qt::AlignCenter);
    box->addWidget(m_label);
}

QColor PillText::fill() const
{
    return m_fill.isNull() ? QColor() : m_fill(ui::currentTheme());
}

QColor PillText::textColor() const
{
    return m_style(ui::currentTheme()).color;
}

void PillText::paintEvent(QPaintEvent *)
{
    if (m_fill.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    const qreal radius = qMin(m_radius, height() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace kelza
