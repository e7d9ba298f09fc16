#pragma once

#include "platform/ui/theme_data.h"

#include <QPalette>

namespace kelza::ui {

// The application palette for a theme: what Fusion and unstyled widgets paint with.
QPalette buildPalette(const ThemeData &theme);

} // namespace kelza::ui
