#pragma once

class QLayout;
class QWidget;

namespace kelza {

// Lays `page` out as its top bar above its body, which takes the rest of the height, on
// the theme's page colour (the window colour of its palette).
void layOutPage(QWidget *page, QLayout *bar, QWidget *body);

} // namespace kelza
