#pragma once

#include "platform/ui/error_state.h"

namespace kelza {

using ErrorState = ui::ErrorState;

} // namespace kelza
