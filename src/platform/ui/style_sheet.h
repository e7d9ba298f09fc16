#pragma once

#include "platform/ui/theme_data.h"

#include <QString>

namespace kelza::ui {

// The application style sheet for a theme, generated from the theme alone.
//
// Widgets opt into its rules with dynamic properties:
// - `kind` on a QPushButton: "filled", "outlined", "text", "icon", "chip" or "segment"
//   (a segment also takes `segment` = "first", "middle", "last" or "only");
//   on a QFrame: "card"; on a QLineEdit or QComboBox inside a decorated field: "field";
//   on a QMenu: "popup" (a margin for the shadow the menu paints).
// - `textStyle` on any widget showing text: one of the text theme's style names,
//   "displayLarge" … "labelSmall" (font and colour of that style).
// - `tone` with `textStyle`: "error" or "primary" to take that colour of the scheme instead.
QString buildStyleSheet(const ThemeData &theme);

} // namespace kelza::ui
