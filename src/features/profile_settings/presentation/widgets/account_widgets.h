#pragma once

namespace kelza {

namespace ui {
class Button;
}

// Draws the button in the danger red: a red fill for a filled button, red text (and
// outline) for the others.
void paintDanger(ui::Button *button);

} // namespace kelza
