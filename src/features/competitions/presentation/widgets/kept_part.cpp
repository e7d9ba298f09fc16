#include "features/competitions/presentation/widgets/kept_part.h"

#include <algorithm>

namespace kelza {

namespace {

// The control of `root` to give the focus to: the one named `name`, else the first.
QWidget *keptPartControl(QWidget *root, const QString &name)
{
    const auto takesFocus = [root](const QWidget *widget) {
        return (widget->focusPolicy() & Qt::TabFocus) && !widget->isHidden() && widget->isEnabledTo(root);
    };
    if (!name.isEmpty())
        if (QWidget *named = root->findChild<QWidget *>(name); named && takesFocus(named))
            return named;
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    const auto found = std::find_if(children.cbegin(), children.cend(), takesFocus);
    return found == children.cend() ? nullptr : *found;
}

} // namespace

void PartPlace::placeAtEndOf(QBoxLayout *layout)
{
    m_layout = layout;
    m_content = new QWidget;
    m_content->hide();
    layout->addWidget(m_content);
}

void PartPlace::replaceContent(QWidget *next)
{
    QWidget *old = std::exchange(m_content, next);
    QWidget *focus = m_shown ? old->window()->focusWidget() : nullptr;
    const bool focused = focus && old->isAncestorOf(focus);
    const QString focusName = focused ? focus->objectName() : QString();
    m_shown = true;
    delete m_layout->replaceWidget(old, next);
    next->show();
    // The layouts around measure the new part again when they next lay out (a hidden page
    // shown at once), rather than after a turn of the event loop for each level.
    for (QWidget *level = next; level && !level->isWindow(); level = level->parentWidget())
        level->updateGeometry();
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
    if (focused)
        if (QWidget *control = keptPartControl(next, focusName))
            control->setFocus(Qt::OtherFocusReason);
}

} // namespace kelza
