#pragma once

#include "platform/ui/label.h"

#include <QString>

class QHBoxLayout;

namespace kelza {

// One scorer's line: the football glyph, then the name in `style` (cut with "…" when too
// long), at the start of the line or, with `alignEnd`, at its end. The name reads "⚽ name"
// to assistive technologies.
QHBoxLayout *scorerLine(const QString &name, bool alignEnd, int iconSize, ui::TextStylePicker style);

} // namespace kelza
