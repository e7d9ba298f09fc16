#include "platform/ui/keyboard_focus.h"

#include "platform/ui/focus_ring.h"

#include <QWidget>

#include <algorithm>
#include <utility>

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

void FocusReturn::noteBefore(const QWidget *widget)
{
    m_window = widget ? widget->window() : nullptr;
    m_before = m_window ? m_window->focusWidget() : nullptr;
    m_fromKeyboard = m_before && focusFromKeyboard(*m_before);
    m_moved = false;
}

void FocusReturn::noteAfter()
{
    m_after = m_window ? m_window->focusWidget() : nullptr;
    m_moved = m_before && m_after != m_before;
}

void FocusReturn::giveBack()
{
    const bool moved = std::exchange(m_moved, false);
    QWidget *had = m_before;
    if (!moved || !had || !m_window || had->window() != m_window)
        return;
    if (m_window->focusWidget() != m_after.data() || !had->isEnabled() || !had->isVisible())
        return;
    // A focus reached from the keyboard comes back with its ring.
    had->setFocus(m_fromKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

} // namespace kelza::ui
