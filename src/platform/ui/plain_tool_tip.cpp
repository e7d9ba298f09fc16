#include "platform/ui/plain_tool_tip.h"

#include <QToolTip>

namespace kelza::ui {

void showPlainToolTip(const QPoint &globalPos, const QString &text, QWidget *widget)
{
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(globalPos, QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()), widget);
}

} // namespace kelza::ui
