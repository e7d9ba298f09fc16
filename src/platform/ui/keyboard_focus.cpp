#include "platform/ui/keyboard_focus.h"

#include "platform/ui/focus_ring.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace kelza::ui {

namespace {

bool takesKeyboardFocus(const QWidget *widget, const QWidget *root)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->isHidden() && widget->isEnabledTo(root);
}

// A control (reached with Tab) that a click does not give the focus to: one reached from the
// keyboard only, or a disabled one.
bool refusesClickFocus(const QWidget &widget)
{
    const Qt::FocusPolicy policy = widget.focusPolicy();
    return (policy & Qt::TabFocus) && (!(policy & Qt::ClickFocus) || !widget.isEnabled());
}

bool lastFocusFromKeyboard = true;

// Qt gives the focus for a press before it delivers the press: from the pressed widget up, to
// the first one that takes it on a click. Seen here in that order: the focus leaving one widget
// and entering another for the mouse, then the press. When the press fell on a control that
// refused the focus and a container around it took it, the focus goes back.
class KeyboardFocusWatch final : public QObject
{
public:
    explicit KeyboardFocusWatch(QObject *parent)
        : QObject(parent)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            if (!watched->isWidgetType())
                break;
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (event->type() == QEvent::FocusIn)
                noteReason(reason);
            if (reason == Qt::MouseFocusReason)
                noteMove(static_cast<QWidget *>(watched), event->type() == QEvent::FocusIn);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched->isWidgetType() && event->spontaneous())
                pressed(static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void noteReason(Qt::FocusReason reason)
    {
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            lastFocusFromKeyboard = true;
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        default:
            lastFocusFromKeyboard = false;
            break;
        }
    }

    void noteMove(QWidget *widget, bool entered)
    {
        (entered ? m_taker : m_left) = widget;
        // Only the press delivered in this same turn reads it.
        if (!std::exchange(m_forgetting, true))
            QMetaObject::invokeMethod(
                this, [this] { forget(); }, Qt::QueuedConnection);
    }

    void forget()
    {
        m_forgetting = false;
        m_taker.clear();
        m_left.clear();
    }

    void pressed(QWidget *target)
    {
        const QPointer<QWidget> taker = std::exchange(m_taker, nullptr);
        const QPointer<QWidget> left = std::exchange(m_left, nullptr);
        if (!taker || !left || taker == target || !taker->hasFocus() || !taker->isAncestorOf(target))
            return;
        bool refused = false;
        for (const QWidget *level = target; level != taker && !refused; level = level->parentWidget())
            refused = refusesClickFocus(*level);
        if (!refused || left->window() != target->window() || !left->isEnabled() || !left->isVisible())
            return;
        left->setFocus(Qt::OtherFocusReason);
    }

    QPointer<QWidget> m_taker;
    QPointer<QWidget> m_left;
    bool m_forgetting = false;
};

// The widget the focus waits on while `had` cannot hold it: the nearest enabled and shown one
// around it, in its window.
QWidget *waitingPlace(QWidget *had)
{
    for (QWidget *level = had ? had->parentWidget() : nullptr; level; level = level->parentWidget()) {
        if (level->isEnabled() && level->isVisible())
            return level;
        if (level->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

QWidget *focusWithin(const QWidget *widget)
{
    QWidget *focus = widget ? widget->window()->focusWidget() : nullptr;
    return focus && (focus == widget || widget->isAncestorOf(focus)) ? focus : nullptr;
}

QWidget *firstFocusable(QWidget *root, const QString &name)
{
    const auto takesFocus = [root](const QWidget *w) { return takesKeyboardFocus(w, root); };
    if (!name.isEmpty())
        if (QWidget *named = root->findChild<QWidget *>(name); named && takesFocus(named))
            return named;
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    const auto found = std::find_if(children.cbegin(), children.cend(), takesFocus);
    return found == children.cend() ? nullptr : *found;
}

QWidget *focusTakerIn(QWidget *root, const QString &name)
{
    if (!name.isEmpty()) {
        QWidget *named = root->objectName() == name ? root : root->findChild<QWidget *>(name);
        if (named && takesKeyboardFocus(named, root))
            return named;
    }
    return root;
}

void watchKeyboardFocus()
{
    static QPointer<KeyboardFocusWatch> watch;
    if (watch || !qApp)
        return;
    watch = new KeyboardFocusWatch(qApp);
    qApp->installEventFilter(watch);
}

bool focusLastCameFromKeyboard()
{
    return lastFocusFromKeyboard;
}

bool keepsFocusWhileDisabled(const QWidget &control)
{
    return !control.isEnabled() && control.isVisible() && control.hasFocus();
}

void FocusReturn::noteBefore(const QWidget *widget)
{
    m_window = widget ? widget->window() : nullptr;
    m_before = m_window ? m_window->focusWidget() : nullptr;
    m_around = waitingPlace(m_before);
    m_fromKeyboard = m_before && focusFromKeyboard(*m_before);
    m_moved = false;
}

void FocusReturn::noteAfter()
{
    m_after = m_window ? m_window->focusWidget() : nullptr;
    m_moved = m_before && m_after != m_before;
    if (!m_moved)
        return;
    if (QWidget *place = waitingPlace(m_before)) {
        place->setFocus(Qt::OtherFocusReason);
        m_after = m_window->focusWidget();
    }
}

void FocusReturn::giveBack()
{
    const bool moved = std::exchange(m_moved, false);
    if (!m_window)
        return;
    QWidget *had = m_before;
    if (!had) {
        // Gone meanwhile, it took the focus with it: the focus waits around where it was.
        if (m_around && !m_window->focusWidget() && m_around->isEnabled() && m_around->isVisible())
            m_around->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!moved || had->window() != m_window)
        return;
    if (m_window->focusWidget() != m_after.data() || !had->isEnabled() || !had->isVisible())
        return;
    // A focus reached from the keyboard comes back with its ring.
    had->setFocus(m_fromKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

} // namespace kelza::ui
