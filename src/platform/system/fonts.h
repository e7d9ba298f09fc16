#pragma once

#include <QLatin1String>
#include <QStringList>

namespace kelza::fonts {

// Display, headline and title styles.
inline constexpr QLatin1String displayFamily{"Manrope"};
// Body and label styles.
inline constexpr QLatin1String textFamily{"Inter"};
// Icons drawn by ligature name ("home", "search", ...).
inline constexpr QLatin1String iconFamily{"Material Icons"};

// Makes the application's families available to the font database: a family whose files
// are in the system's font folders is left to the system, except the icons, whose
// TrueType file is added so that it is drawn instead of the system's compressed web copy
// (unpacked on first use); otherwise the files shipped under "fonts" beside the
// executable are added. Call once the GUI application exists. Returns the families
// found nowhere.
QStringList registerApplicationFonts();

} // namespace kelza::fonts
