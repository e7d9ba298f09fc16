#pragma once

#include <QColor>
#include <QWidget>

namespace kelza::calendar {

// A shape filled with one colour, its ends fully rounded: a dot when square, a stripe
// when narrow (the size is the owner's).
class ColorMark : public QWidget
{
    Q_OBJECT

public:
    explicit ColorMark(const QColor &color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace kelza::calendar
