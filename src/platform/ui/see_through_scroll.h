#pragma once

#include <QScrollArea>

namespace kelza::ui {

// A frameless scroll area over `content`, as wide as it is given, through which the surface
// under it shows (a list in a sheet or a card). Takes ownership of `content`.
QScrollArea *seeThroughScroll(QWidget *content);

} // namespace kelza::ui
