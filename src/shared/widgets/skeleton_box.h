#pragma once

#include "platform/ui/skeleton_box.h"

namespace kelza {

using SkeletonBox = ui::SkeletonBox;

} // namespace kelza
