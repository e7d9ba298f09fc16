#pragma once

#include <QColor>
#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace kelza::ui {

// The phase (0..1) of the moving highlight shared by every loading placeholder, so that
// they all shine together: a light band sweeps left to right once every period.
class ShimmerClock : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 1500;

    static ShimmerClock &instance();
    qreal phase() const { return m_phase; }
    // Sets the phase directly (tests, screenshots).
    void setPhase(qreal phase);

    // Placeholders on screen keep the clock running; it stops when none is left.
    void retain();
    void release();

Q_SIGNALS:
    void phaseChanged(qreal phase);

private:
    explicit ShimmerClock(QObject *parent);

    QVariantAnimation *m_animation;
    qreal m_phase = 0;
    int m_users = 0;
};

// Fills `shape` (a rounded rectangle) with `base` and the band of `highlight` at `phase`.
void paintShimmer(QPainter &painter, const QRectF &shape, qreal radius, const QColor &base, const QColor &highlight,
                  qreal phase);

// A placeholder block under the moving highlight. Without colours it takes them from the
// theme's surface variant.
class ShimmerBox : public QWidget
{
    Q_OBJECT

public:
    explicit ShimmerBox(qreal radius = 8, QWidget *parent = nullptr);
    ~ShimmerBox() override;
    void setColors(const QColor &base, const QColor &highlight);
    void setRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal m_radius;
    QColor m_base;
    QColor m_highlight;
    bool m_running = false;
};

} // namespace kelza::ui
