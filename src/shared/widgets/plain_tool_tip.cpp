#include "shared/widgets/plain_tool_tip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace kelza {

bool showPlainToolTip(QWidget *widget, QEvent *event)
{
    // Without a tool tip the event goes on to the widget, which shows none.
    if (event->type() != QEvent::ToolTip || widget->toolTip().isEmpty())
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    QToolTip::showText(help->globalPos(), QStringLiteral("<p>%1</p>").arg(widget->toolTip().toHtmlEscaped()), widget);
    return true;
}

} // namespace kelza
