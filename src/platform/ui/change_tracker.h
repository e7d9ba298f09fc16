#pragma once

#include "platform/ui/screen_action.h"

#include <QList>
#include <QVariant>

#include <functional>

namespace kelza::ui {

// Whether the values of a form differ from those it was given: each input tracked by a function
// that reads its value; markUnchanged() takes the values as they are now. ui::Form holds one; a
// form laid out on its own uses one directly.
class ChangeTracker
{
public:
    using Value = std::function<QVariant()>;

    void track(Value value);
    // The values now become the unchanged ones.
    void markUnchanged();
    bool isMarked() const { return m_marked; }
    // Whether any value differs from the one markUnchanged() took (none before it was called).
    bool isChanged() const;

private:
    QList<Value> m_values;
    QList<QVariant> m_unchanged;
    bool m_marked = false;
};

// The question asked before a changed form is abandoned ("Abandonner les modifications ?"):
// confirming discards the edits, cancelling keeps them.
Confirmation discardChangesQuestion();

} // namespace kelza::ui
