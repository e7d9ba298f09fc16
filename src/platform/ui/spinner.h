#pragma once

#include "platform/ui/material_icon.h"

#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace kelza::ui {

// Draws a circular progress arc turned by `angle` degrees, inside `rect`.
void paintSpinner(QPainter &painter, const QRectF &rect, const QColor &color, qreal angle);

// Turns an angle from 0 to 360 degrees once per second while running.
class SpinnerClock : public QObject
{
    Q_OBJECT

public:
    explicit SpinnerClock(QObject *parent = nullptr);
    void setRunning(bool running);
    qreal angle() const;

Q_SIGNALS:
    void tick();

private:
    QVariantAnimation *m_animation;
};

// The indeterminate circular progress indicator, in the primary colour unless told.
class Spinner : public QWidget
{
    Q_OBJECT

public:
    explicit Spinner(int size = 24, QWidget *parent = nullptr);
    void setColor(IconColor color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size;
    IconColor m_color;
    SpinnerClock *m_clock;
};

} // namespace kelza::ui
