#pragma once

#include <QString>

class QWidget;

namespace kelza::ui {

// The widget with the keyboard focus in `widget`'s window when it is `widget` or inside it, else
// null.
QWidget *focusWithin(const QWidget *widget);
// The control of `root` named `name` that takes the focus from the keyboard, else the first one
// that does; null when there is none.
QWidget *firstFocusable(QWidget *root, const QString &name = {});

} // namespace kelza::ui
