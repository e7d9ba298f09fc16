#include "platform/ui/color_role.h"

#include "platform/ui/theme_manager.h"

namespace kelza::ui {

QColor ColorRole::resolve() const
{
    return (*this)(currentTheme());
}

} // namespace kelza::ui
