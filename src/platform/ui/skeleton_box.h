#pragma once

#include "platform/ui/shimmer.h"

#include <optional>

namespace kelza::ui {

// A loading placeholder of `height` (and `width`, or the available width when none),
// rounded by `radius`, under the moving highlight.
class SkeletonBox : public ShimmerBox
{
    Q_OBJECT

public:
    SkeletonBox(std::optional<int> width, int height, qreal radius, QWidget *parent = nullptr);
};

} // namespace kelza::ui
