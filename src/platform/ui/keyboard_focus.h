#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace kelza::ui {

// The widget with the keyboard focus in `widget`'s window when it is `widget` or inside it, else
// null.
QWidget *focusWithin(const QWidget *widget);
// The control of `root` named `name` that takes the focus from the keyboard, else the first one
// that does; null when there is none.
QWidget *firstFocusable(QWidget *root, const QString &name = {});
// Where the keyboard focus goes when `root` replaces a part whose control named `name` held
// it: that control (`root` itself when it bears the name) when it takes the focus from the
// keyboard, else `root`, which holds it without acting on any key. Never another control: a
// key meant for the one gone would press it.
QWidget *focusTakerIn(QWidget *root, const QString &name);

// From its first call on, the application's keyboard focus is watched:
// - a press on a control that does not take the focus from a click (one reached from the
//   keyboard only, such as a send button beside the field being written in, or a disabled one)
//   leaves the focus where it was. Left to itself, Qt gives it to the nearest container that
//   takes it on a click (a page, the application's frame), where the next keys are lost and from
//   which Tab starts again at the top of the window;
// - how the focus last came is kept for focusLastCameFromKeyboard().
// The kit's controls call it when they are made; calling it again does nothing.
void watchKeyboardFocus();
// Whether the widget that last took the keyboard focus took it from the keyboard (Tab, Shift+Tab,
// a shortcut) rather than from a click or the program; a window activated again or a popup
// closed changes nothing. True before the focus is watched.
bool focusLastCameFromKeyboard();

// For a control's focusNextPrevChild(): true when `control` holds the focus while shown and
// disabled (busy, or its action no longer applies), so that it keeps the focus instead of
// handing it to the next control, which a key meant for this one would then press. A disabled
// control takes no key; Tab still goes on from it.
bool keepsFocusWhileDisabled(const QWidget &control);

// Gives the keyboard focus back after a change that moved it away, such as controls disabled
// while an action runs (a disabled control hands its focus to the next one in its window):
//
//   FocusReturn focus;
//   focus.noteBefore(screen);   setBusy(true);   focus.noteAfter();
//   ... the action runs ...
//   setBusy(false);   focus.giveBack();
//
// While the change holds, the focus waits on the nearest enabled widget around the one that had
// it (a control that acts on a key never holds it meanwhile). It goes back to the widget that
// had it when that widget still exists, is shown and enabled in the same window, and the focus
// is still where it waited: a focus the user moved meanwhile stays where they put it. When that
// widget goes meanwhile, taking the focus with it, the focus waits around where it was.
class FocusReturn
{
public:
    // Notes the focus of `widget`'s window before the change.
    void noteBefore(const QWidget *widget);
    // Notes where the change left it, and lets it wait there when it moved.
    void noteAfter();
    void giveBack();

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_before;
    // Where the focus waits when `m_before` goes.
    QPointer<QWidget> m_around;
    QPointer<QWidget> m_after;
    bool m_fromKeyboard = false;
    bool m_moved = false;
};

} // namespace kelza::ui
