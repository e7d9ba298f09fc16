#pragma once

class QAbstractScrollArea;

namespace kelza::ui {

// Qt tells a widget that the pointer entered or left it only when the pointer moves: content
// scrolled under a pointer that stays still keeps its hover on what went away and shows none on
// what came under it. From this call on, each scroll of `area` tells them as a move of the
// pointer would, once the scroll is done (not while a button is held: a drag tells them itself).
void followPointerOnScroll(QAbstractScrollArea *area);

} // namespace kelza::ui
