#pragma once

#include "shared/widgets/safe_html_view.h"

namespace kelza {

// How a news post reads, in the detail page and the composer's preview: the body in the
// theme's text colour (navy in the light theme) at 15 pixels with a line height of 1.5,
// headings 22, 19 and 17 pixels, paragraphs 8 apart, strong text bold, links green and
// underlined.
HtmlDocumentStyle newsHtmlStyle(const ui::ThemeData &theme);

} // namespace kelza
