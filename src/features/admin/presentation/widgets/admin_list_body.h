#pragma once

namespace kelza {

namespace ui {
class ListTemplate;
class Page;
} // namespace ui

// Makes `list` the body of `page`: it takes the height left while it shows its table (the
// table scrolls its rows, the page bar stays under it), and the page scrolls while it shows
// cards. The switch waits for the resize that crossed the breakpoint to be over: the body
// cannot move in or out of the page's scroll area while that area is being laid out.
void setAdminListBody(ui::Page &page, ui::ListTemplate *list);

} // namespace kelza
