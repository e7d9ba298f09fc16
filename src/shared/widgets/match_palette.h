#pragma once

#include "platform/ui/theme_data.h"

#include <QColor>

// The colours of matches, competitions and results, read from the theme's roles when a
// widget paints: the status roles for the states and outcomes, the theme's own text, fill
// and line colours where navy would not read on a dark surface.
namespace kelza::match_palette {

// Green 0xFF16A34A: the home side, the selected chip, the first place.
QColor accent(const ui::ThemeData &theme);
// Navy 0xFF0B2540 in the light theme, the text colour on the dark one: the away side,
// the score text, the points pill.
QColor navy(const ui::ThemeData &theme);
// What is written on `navy`.
QColor onNavy(const ui::ThemeData &theme);
// The match statuses and the results: blue to come, red live (and defeats), grey
// cancelled, green finished (and wins), amber draws (and friendly matches).
QColor toCome(const ui::ThemeData &theme);
QColor live(const ui::ThemeData &theme);
QColor cancelled(const ui::ThemeData &theme);
QColor finished(const ui::ThemeData &theme);
QColor amber(const ui::ThemeData &theme);
// Dark blue 0xFF16324F in the light theme: the category badge.
QColor category(const ui::ThemeData &theme);
// The light fill 0xFFF0F2F5, the slate heading text 0xFF5B6B7C and the border grey
// 0xFFE7EAEE of the light theme.
QColor fill(const ui::ThemeData &theme);
QColor slate(const ui::ThemeData &theme);
QColor line(const ui::ThemeData &theme);

// An event's colour (match_detail::eventStyle) as it reads on a card: mixed towards the text
// colour where it would not read (the corner's navy on the dark theme), else kept.
QColor eventOnCard(const QColor &color, const ui::ThemeData &theme);

} // namespace kelza::match_palette
