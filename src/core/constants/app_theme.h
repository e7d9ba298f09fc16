#pragma once

#include "platform/ui/theme_data.h"

#include <QColor>

namespace kelza {

// The palette every screen takes its colours from.
struct AppColors
{
    static constexpr QColor primary{0x16, 0xA3, 0x4A};
    static constexpr QColor primaryLight{0x4C, 0xC9, 0x6A};
    static constexpr QColor navy{0x0B, 0x25, 0x40};
    static constexpr QColor navyDeep{0x05, 0x14, 0x2A};
    static constexpr QColor textSecondary{0x5B, 0x6B, 0x7C};
    static constexpr QColor textMuted{0x95, 0xA1, 0xAD};
    static constexpr QColor border{0xE7, 0xEA, 0xEE};
    static constexpr QColor inputFill{0xF0, 0xF2, 0xF5};
    static constexpr QColor background{0xF6, 0xF7, 0xF9};
    static constexpr QColor danger{0xE5, 0x3E, 0x4D};
    static constexpr QColor warning{0xF5, 0x9E, 0x0B};
    static constexpr QColor info{0x2E, 0x90, 0xFA};
    static constexpr QColor success{0x22, 0xA5, 0x59};
    // Card shadows of the light theme: navy at alpha 20 of 255.
    static constexpr QColor shadow{0x0B, 0x25, 0x40, 20};
};

// The two visual themes of the application. Each call builds a new theme.
struct AppTheme
{
    static ui::ThemeData lightTheme();
    static ui::ThemeData darkTheme();
};

} // namespace kelza
