#pragma once

#include <QRectF>

class QKeyEvent;
class QPainter;
class QWidget;

namespace kelza::ui {

// Whether `widget` has the focus and the last focus move in its window came from the
// keyboard: only then is a focus ring drawn, as in every desktop toolkit.
bool showsKeyboardFocus(const QWidget &widget);
// Whether the focus `widget` holds came from the keyboard: it shows its focus ring (a button
// knows it from its own focus event).
bool focusFromKeyboard(const QWidget &widget);

// Whether `event` presses the focused pressable thing: Enter, Return or Space, not repeated.
bool isPressKey(const QKeyEvent &event);
// Enter or Return alone, not repeated (a button's Space is the toolkit's own).
bool isEnterKey(const QKeyEvent &event);

// A two-pixel ring in the main text colour just inside `box`, with corners of `radius`.
void paintFocusRing(QPainter &painter, const QRectF &box, qreal radius);

} // namespace kelza::ui
