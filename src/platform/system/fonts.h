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

// Makes the application's families available to the font database, adding the installed
// font files of a family the system does not already provide. Call once the GUI
// application exists. Returns the families that are still missing.
QStringList registerApplicationFonts();

} // namespace kelza::fonts
