#include "platform/ui/card.h"

#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelza::ui {

Card::Card(QWidget *parent)
    : QFrame(parent)
{
    setProperty("kind", "card");
    setContentsMargins(16, 16, 16, 16);
}

void Card::setClickable(bool clickable)
{
    m_clickable = clickable;
    setAttribute(Qt::WA_Hover, clickable);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
}

void Card::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!m_clickable || !underMouse())
        return;
    const CardThemeData &card = currentTheme().card;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(currentTheme().colorScheme.onSurface, 10));
    painter.drawRoundedRect(QRectF(rect()), card.radius, card.radius);
}

void Card::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace kelza::ui
