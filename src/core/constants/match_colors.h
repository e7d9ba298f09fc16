#pragma once

#include <QColor>

namespace kelza {

// Colours of the match screens that the palette (app_theme.h) leaves open.
struct MatchColors
{
    // The corner events' slate navy.
    static constexpr QColor corner{0x16, 0x32, 0x4F};
};

} // namespace kelza
