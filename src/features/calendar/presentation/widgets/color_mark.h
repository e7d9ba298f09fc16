#pragma once

#include "platform/ui/color_role.h"

#include <QWidget>

namespace kelza::calendar {

// A shape filled with one colour, its ends fully rounded: a dot when square, a stripe
// when narrow (the size is the owner's).
class ColorMark : public QWidget
{
    Q_OBJECT

public:
    explicit ColorMark(ui::ColorRole color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::ColorRole m_color;
};

} // namespace kelza::calendar
