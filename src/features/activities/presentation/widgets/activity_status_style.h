#pragma once

#include "platform/ui/color_role.h"

#include <QString>
#include <QtGlobal>

namespace kelza {

// How an activity status shows: its label, its colour (read from the theme when painted)
// and its glyph. 0 to come (blue, clock), 1 in progress (amber, play), 2 cancelled (red,
// cancel), 3 finished (green, check); any other code "Inconnue" as to come.
struct ActivityStatusStyle
{
    QString label;
    ui::ColorRole color;
    QString icon;

    static ActivityStatusStyle of(qint64 statut);
};

} // namespace kelza
