#pragma once

#include "platform/ui/label.h"

#include <QString>

class QHBoxLayout;

namespace kelza {

// Where the football glyph stands on a scorer's line: before the name or after it.
enum class ScorerBall { first, last };

// One scorer's line: the football glyph and the name in `style` (cut with "…" when too long),
// in the order `ball` gives, at the start of the line or, with `alignEnd`, at its end. The
// name reads "⚽ name" (or "name ⚽") to assistive technologies.
QHBoxLayout *scorerLine(const QString &name, bool alignEnd, ScorerBall ball, int iconSize, ui::TextStylePicker style);

} // namespace kelza
