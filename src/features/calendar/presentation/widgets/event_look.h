#pragma once

#include "platform/ui/color_role.h"

#include <QString>
#include <QtGlobal>

// The colours and labels that mark the calendar's events in every view.
namespace kelza::calendar {

// Green for a match, amber for an activity (the toolbar's legend).
ui::ColorRole kindColor(bool isMatch);

// The navy of today's mark and of the agenda's day badges; in the dark theme, where navy
// would not show, the text colour of the surface.
QColor todayColor(const ui::ThemeData &theme);

// The label and colour of an event's status, clamped to 0..3 (to come, in progress,
// cancelled, finished).
struct StatusLook
{
    QString label;
    ui::ColorRole color;
};
StatusLook statusLook(bool isMatch, qint64 status);

} // namespace kelza::calendar
