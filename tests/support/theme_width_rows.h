#pragma once

#include <QTest>

namespace kelza::test {

// The window widths a screen is looked at in its rendering tests: under the sidebar's
// breakpoint, with the narrow sidebar, and wide.
inline constexpr int kRenderWidths[] = {600, 800, 1300};

// The rows of a test that renders a screen in both themes at every width: the columns "dark"
// (bool) and "width" (int), the rows "light 600" to "dark 1300".
inline void addThemeWidthRows()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    for (const bool dark : {false, true})
        for (const int width : kRenderWidths)
            QTest::addRow("%s %d", dark ? "dark" : "light", width) << dark << width;
}

} // namespace kelza::test
