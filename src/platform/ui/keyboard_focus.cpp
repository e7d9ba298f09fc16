#include "platform/ui/keyboard_focus.h"

#include <QWidget>

#include <algorithm>

namespace kelza::ui {

QWidget *focusWithin(const QWidget *widget)
{
    QWidget *focus = widget ? widget->window()->focusWidget() : nullptr;
    return focus && (focus == widget || widget->isAncestorOf(focus)) ? focus : nullptr;
}

QWidget *firstFocusable(QWidget *root, const QString &name)
{
    const auto takesFocus = [root](const QWidget *w) {
        return (w->focusPolicy() & Qt::TabFocus) && !w->isHidden() && w->isEnabledTo(root);
    };
    if (!name.isEmpty())
        if (QWidget *named = root->findChild<QWidget *>(name); named && takesFocus(named))
            return named;
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    const auto found = std::find_if(children.cbegin(), children.cend(), takesFocus);
    return found == children.cend() ? nullptr : *found;
}

} // namespace kelza::ui
