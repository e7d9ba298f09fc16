#pragma once

#include "platform/ui/color_role.h"

#include <QString>

namespace kelza {

// How a task status shows: its label, its colour (read from the theme when painted) and its
// glyph. 0 waiting (grey, clock), 1 taken (blue, thumb up), 2 done (green, check), 3 cancelled
// (red, cancel); any other code "Inconnu" in grey.
struct TaskStatusStyle
{
    QString label;
    ui::ColorRole color;
    QString icon;

    static TaskStatusStyle of(qint64 statut);
};

} // namespace kelza
