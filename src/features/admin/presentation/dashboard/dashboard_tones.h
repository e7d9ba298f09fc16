#pragma once

#include "features/admin/application/admin_dashboard_figures.h"
#include "platform/ui/color_role.h"

namespace kelza::admin_dashboard {

// The dashboard's colour of that name, as the theme keeps it.
QColor toneColor(Tone tone, const ui::ThemeData &theme);
ui::ColorRole toneRole(Tone tone);

} // namespace kelza::admin_dashboard
