#include "platform/ui/progress_bar.h"

namespace kelza::ui {

ProgressBar::ProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
}

void ProgressBar::setBarColor(ColorRole color)
{
    m_barColor = std::move(color);
    update();
}

} // namespace kelza::ui
