#pragma once

#include "features/home/presentation/widgets/sidebar_search.h"
#include "features/home/presentation/widgets/sidebar_tile.h"

#include <QWidget>

namespace kelza::test {

// A sidebar tile or search that is not extended shows its glyph alone, the label as tooltip.
inline bool sidebarGlyphOnly(QWidget *widget)
{
    if (auto *tile = qobject_cast<SidebarTile *>(widget))
        return !tile->isExtended();
    if (auto *search = qobject_cast<SidebarSearch *>(widget))
        return !search->isExtended();
    return false;
}

} // namespace kelza::test
