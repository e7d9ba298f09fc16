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

// Gives the keyboard focus back after a change that moved it away, such as controls disabled
// while an action runs (a disabled control hands its focus to the next one in its window):
//
//   FocusReturn focus;
//   focus.noteBefore(screen);   setBusy(true);   focus.noteAfter();
//   ... the action runs ...
//   setBusy(false);   focus.giveBack();
//
// The focus goes back to the widget that had it only when the change did move it, that widget
// still exists, is shown and enabled in the same window, and the focus is still where the change
// left it: a focus the user moved meanwhile stays where they put it.
class FocusReturn
{
public:
    // Notes the focus of `widget`'s window before the change.
    void noteBefore(const QWidget *widget);
    // Notes where the change left it.
    void noteAfter();
    void giveBack();

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_before;
    QPointer<QWidget> m_after;
    bool m_fromKeyboard = false;
    bool m_moved = false;
};

} // namespace kelza::ui
