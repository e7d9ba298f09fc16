#pragma once

#include "platform/ui/theme_data.h"
#include "platform/ui/tokens.h"

#include <QColor>

#include <array>
#include <utility>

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

// Colours the palette above leaves open: readable small text, the dark appearance's
// lines and fills, the brand gradient's end and the avatars' gradients.
struct AppExtraColors
{
    // Muted text of the light theme: #95A1AD reads at 2.5:1 on the page, this at 4.7:1.
    static constexpr QColor textMutedReadable{0x64, 0x70, 0x7F};
    static constexpr QColor darkTextSecondary{0xB8, 0xC4, 0xD0};
    static constexpr QColor darkTextMuted{0x7E, 0x8C, 0xA0};
    static constexpr QColor darkOutline{0x5A, 0x6F, 0x88};
    static constexpr QColor darkDivider{0x1F, 0x3A, 0x5A};
    static constexpr QColor darkFill{0x14, 0x31, 0x50};
    static constexpr QColor pitchGreen{0x0F, 0x3D, 0x2E};
    // The deep end of the green gradient of the own messages.
    static constexpr QColor greenDeep{0x0D, 0x6B, 0x32};
    // The slate navy of secondary marks (a category, a corner).
    static constexpr QColor navySoft{0x16, 0x32, 0x4F};
    static constexpr std::array<std::pair<QColor, QColor>, 6> avatarGradients{{
        {{0x16, 0xA3, 0x4A}, {0x0D, 0x6B, 0x32}},
        {{0x0B, 0x25, 0x40}, {0x16, 0x32, 0x4F}},
        {{0x2E, 0x90, 0xFA}, {0x1D, 0x4E, 0xD8}},
        {{0xF5, 0x9E, 0x0B}, {0xD9, 0x77, 0x06}},
        {{0x7C, 0x3A, 0xED}, {0x5B, 0x21, 0xB6}},
        {{0xE5, 0x3E, 0x4D}, {0xB9, 0x1C, 0x1C}},
    }};
};

// The two visual themes of the application. Each call builds a new theme.
struct AppTheme
{
    static ui::ThemeData lightTheme();
    static ui::ThemeData darkTheme();
};

} // namespace kelza
