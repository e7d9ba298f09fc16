#pragma once

#include "platform/ui/empty_state.h"

namespace kelza {

using EmptyState = ui::EmptyState;

} // namespace kelza
