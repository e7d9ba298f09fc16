#pragma once

#include "platform/ui/color_role.h"

#include <QProgressBar>

namespace kelza::ui {

// A thin rounded bar on the theme's fill, drawn by the application style; its filled part in
// `barColor` (the theme's primary colour when none is given).
class ProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget *parent = nullptr);

    void setBarColor(ColorRole color);
    const ColorRole &barColor() const { return m_barColor; }

private:
    ColorRole m_barColor;
};

} // namespace kelza::ui
