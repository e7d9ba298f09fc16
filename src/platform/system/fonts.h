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
// are in the system's font folders is left to the system; otherwise the files shipped
// under "fonts" beside the executable are added. (Icons are drawn from their file itself,
// see iconFontFile().) Call once the GUI application exists. Returns the families found
// nowhere.
QStringList registerApplicationFonts();

// The icon family's TrueType file, in the system's font folders or else among those shipped
// beside the executable; empty when there is none.
QString iconFontFile();

} // namespace kelza::fonts
