#include "platform/ui/shimmer.h"

#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace kelza::ui {

namespace {

QPointer<ShimmerClock> g_clock;

} // namespace

ShimmerClock::ShimmerClock(QObject *parent)
    : QObject(parent)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kPeriodMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setPhase(value.toReal()); });
}

ShimmerClock &ShimmerClock::instance()
{
    if (!g_clock)
        g_clock = new ShimmerClock(QCoreApplication::instance());
    return *g_clock;
}

void ShimmerClock::setPhase(qreal phase)
{
    m_phase = phase;
    Q_EMIT phaseChanged(phase);
}

void ShimmerClock::retain()
{
    if (m_users++ == 0)
        m_animation->start();
}

void ShimmerClock::release()
{
    if (m_users > 0 && --m_users == 0)
        m_animation->stop();
}

void paintShimmer(QPainter &painter, const QRectF &shape, qreal radius, const QColor &base, const QColor &highlight,
                  qreal phase)
{
    // The band is as wide as the shape and travels from fully left of it to fully right.
    const qreal width = shape.width();
    const qreal centre = shape.left() - width / 2 + phase * 2 * width;
    QLinearGradient gradient(centre - width / 2, 0, centre + width / 2, 0);
    gradient.setColorAt(0.0, base);
    gradient.setColorAt(0.5, highlight);
    gradient.setColorAt(1.0, base);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(shape, radius, radius);
    painter.restore();
}

ShimmerBox::ShimmerBox(qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
    connect(&ShimmerClock::instance(), &ShimmerClock::phaseChanged, this, qOverload<>(&QWidget::update));
}

ShimmerBox::~ShimmerBox()
{
    if (m_running && g_clock)
        g_clock->release();
}

void ShimmerBox::setColors(const QColor &base, const QColor &highlight)
{
    m_base = base;
    m_highlight = highlight;
    update();
}

void ShimmerBox::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void ShimmerBox::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = currentTheme().colorScheme;
    const QColor base = m_base.isValid() ? m_base : blend(s.surfaceVariant, withAlpha(s.onSurface, 16));
    const QColor highlight = m_highlight.isValid() ? m_highlight : s.surfaceVariant;
    QPainter painter(this);
    paintShimmer(painter, rect(), m_radius, base, highlight, ShimmerClock::instance().phase());
}

void ShimmerBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_running) {
        m_running = true;
        ShimmerClock::instance().retain();
    }
}

void ShimmerBox::hideEvent(QHideEvent *event)
{
    if (m_running) {
        m_running = false;
        ShimmerClock::instance().release();
    }
    QWidget::hideEvent(event);
}

} // namespace kelza::ui
