#pragma once

#include "platform/ui/skeleton_list.h"

namespace kelza {

using SkeletonList = ui::SkeletonList;

} // namespace kelza
