#include "features/competitions/presentation/widgets/kept_part.h"

#include <QVBoxLayout>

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

PartHolder::PartHolder(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void PartHolder::replaceContent(QWidget *next)
{
    QWidget *old = std::exchange(m_content, next);
    QWidget *focus = old ? window()->focusWidget() : nullptr;
    const bool focused = focus && old->isAncestorOf(focus);
    const QString focusName = focused ? focus->objectName() : QString();
    setSizePolicy(next->sizePolicy());
    if (old)
        delete m_layout->replaceWidget(old, next);
    else
        m_layout->addWidget(next);
    next->show();
    // The layouts around measure the new part again when they next lay out (a hidden page
    // shown at once), rather than after a turn of the event loop for each level.
    for (QWidget *level = this; level && !level->isWindow(); level = level->parentWidget())
        level->updateGeometry();
    if (!old)
        return;
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
    if (focused)
        if (QWidget *control = keptPartControl(next, focusName))
            control->setFocus(Qt::OtherFocusReason);
}

} // namespace kelza
