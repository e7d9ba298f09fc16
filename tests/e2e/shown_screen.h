#pragma once

#include <QWidget>

namespace kelza::e2e {

// The first visible screen of type Screen under root; null when none is shown.
template<typename Screen>
Screen *shown(QWidget *root)
{
    for (Screen *screen : root->findChildren<Screen *>())
        if (screen->isVisible())
            return screen;
    return nullptr;
}

} // namespace kelza::e2e
