/*
 * Paints an antialiased ellipse that fills a square widget of fixed size.
 */
#include "features/auth/presentation/widgets/glow_circle.h"

#include <QPainter>

namespace kelza {

GlowCircle::GlowCircle(const QColor &color, int diameter, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(diameter, diameter);
}

void GlowCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this, QPainter's default pen would draw a thin outline around the disc.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(rect());
}

} // namespace kelza
