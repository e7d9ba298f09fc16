#include "features/matches/presentation/match_detail/kept_part.h"

#include <QLayout>

#include <algorithm>

namespace kelza::match_detail {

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

void swapWidget(QLayout *layout, QWidget *former, QWidget *fresh)
{
    const QWidget *focus = focusWithin(former);
    const QString focusName = focus ? focus->objectName() : QString();
    delete layout->replaceWidget(former, fresh);
    // Shown now rather than on the next turn of the event loop, so that the layout that places
    // it runs with it shown.
    fresh->show();
    former->hide();
    former->setParent(nullptr);
    former->deleteLater();
    if (focus)
        if (QWidget *control = firstFocusable(fresh, focusName))
            control->setFocus(Qt::OtherFocusReason);
}

} // namespace kelza::match_detail
