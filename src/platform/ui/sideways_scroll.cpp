#include "platform/ui/sideways_scroll.h"

#include <QEvent>
#include <QScrollBar>

namespace kelza::ui {

SidewaysScroll::SidewaysScroll(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    content->installEventFilter(this);
}

int SidewaysScroll::contentWidthFor(int width) const
{
    const QWidget *content = widget();
    return qMax(width, qMax(content->minimumWidth(), content->minimumSizeHint().width()));
}

int SidewaysScroll::contentHeightFor(int contentWidth) const
{
    const QWidget *content = widget();
    if (content->hasHeightForWidth())
        return content->heightForWidth(contentWidth);
    return content->sizeHint().expandedTo(content->minimumSize()).height();
}

bool SidewaysScroll::overflows() const
{
    return contentWidthFor(viewport()->width()) > viewport()->width();
}

bool SidewaysScroll::hasHeightForWidth() const
{
    return true;
}

int SidewaysScroll::heightForWidth(int width) const
{
    const int contentWidth = contentWidthFor(width);
    const int bar = contentWidth > width ? horizontalScrollBar()->sizeHint().height() : 0;
    return contentHeightFor(contentWidth) + bar;
}

QSize SidewaysScroll::sizeHint() const
{
    const QSize content = widget()->sizeHint();
    return {content.width(), heightForWidth(content.width())};
}

QSize SidewaysScroll::minimumSizeHint() const
{
    return {0, heightForWidth(width())};
}

bool SidewaysScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void SidewaysScroll::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Crossing the content's minimum width brings the scroll bar, or takes it away.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

} // namespace kelza::ui
