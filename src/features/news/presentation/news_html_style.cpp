#include "features/news/presentation/news_html_style.h"

#include "core/constants/app_theme.h"
#include "platform/ui/theme_data.h"

namespace kelza {

HtmlDocumentStyle newsHtmlStyle(const ui::ThemeData &theme)
{
    HtmlDocumentStyle style;
    // Navy in the light theme; the dark theme's text colour on its navy surfaces.
    style.text = theme.colorScheme.onSurface;
    style.body = {15, 400, 0};
    style.lineHeightPercent = 150;
    style.paragraphBottomMargin = 8;
    style.headings = {{1, {22, 800, 8}}, {2, {19, 700, 6}}, {3, {17, 700, 6}}};
    style.strongWeight = 700;
    style.link = AppColors::primary;
    style.linkUnderlined = true;
    return style;
}

} // namespace kelza
