#include "platform/ui/steady_scroll_area.h"

#include "platform/ui/pointer_follow.h"

namespace kelza::ui {

SteadyScrollArea::SteadyScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    followPointerOnScroll(this);
}

bool SteadyScrollArea::focusNextPrevChild(bool next)
{
    const QWidget *from = window()->focusWidget();
    if (from && (!from->isEnabled() || !from->isVisible()))
        return QWidget::focusNextPrevChild(next);
    return QScrollArea::focusNextPrevChild(next);
}

} // namespace kelza::ui
