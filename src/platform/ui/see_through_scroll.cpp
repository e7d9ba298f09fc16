#include "platform/ui/see_through_scroll.h"

#include <QScrollArea>

namespace kelza::ui {

QScrollArea *seeThroughScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace kelza::ui
