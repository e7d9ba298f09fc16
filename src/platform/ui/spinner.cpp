#include "platform/ui/spinner.h"

#include "platform/ui/theme_manager.h"

#include <QPainter>
#include <QPen>
#include <QVariantAnimation>

namespace kelza::ui {

void paintSpinner(QPainter &painter, const QRectF &rect, const QColor &color, qreal angle)
{
    const qreal side = qMin(rect.width(), rect.height());
    const qreal stroke = qMax<qreal>(2, side / 9);
    QRectF square(0, 0, side - stroke, side - stroke);
    square.moveCenter(rect.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A three-quarter arc; Qt counts in sixteenths of a degree, counter-clockwise.
    painter.drawArc(square, int(-angle * 16), 270 * 16);
    painter.restore();
}

SpinnerClock::SpinnerClock(QObject *parent)
    : QObject(parent)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(360.0);
    m_animation->setDuration(1000);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, &SpinnerClock::tick);
}

void SpinnerClock::setRunning(bool running)
{
    if (running)
        m_animation->start();
    else
        m_animation->stop();
}

qreal SpinnerClock::angle() const
{
    return m_animation->currentValue().toReal();
}

Spinner::Spinner(int size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_color([](const ThemeData &theme, QIcon::Mode, QIcon::State) { return theme.colorScheme.primary; })
    , m_clock(new SpinnerClock(this))
{
    setFixedSize(size, size);
    connect(m_clock, &SpinnerClock::tick, this, qOverload<>(&QWidget::update));
}

void Spinner::setColor(IconColor color)
{
    m_color = std::move(color);
    update();
}

QSize Spinner::sizeHint() const
{
    return {m_size, m_size};
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintSpinner(painter, rect(), m_color(currentTheme(), QIcon::Normal, QIcon::Off), m_clock->angle());
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_clock->setRunning(true);
}

void Spinner::hideEvent(QHideEvent *event)
{
    m_clock->setRunning(false);
    QWidget::hideEvent(event);
}

} // namespace kelza::ui
