#pragma once

#include <QString>

namespace kelza {

namespace ui {
class Button;
class TextField;
} // namespace ui

// Gives `field` the look of a list page's search: a search icon, the dense look, and a clear
// button ("Effacer la recherche", named "clearSearch") at its end, hidden until the page
// shows it. Answers that button.
ui::Button *dressAsSearch(ui::TextField &field);

// The search field of a list page: the hint "Rechercher ici" and the look above.
struct SearchBox
{
    ui::TextField *field;
    ui::Button *clear;
};

// A new search box whose field is named `name`.
SearchBox makeSearchBox(const QString &name);

} // namespace kelza
