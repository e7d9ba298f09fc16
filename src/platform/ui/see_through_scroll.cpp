#include "platform/ui/see_through_scroll.h"

#include "platform/ui/steady_scroll_area.h"

namespace kelza::ui {

QScrollArea *seeThroughScroll(QWidget *content)
{
    auto *scroll = new SteadyScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace kelza::ui
