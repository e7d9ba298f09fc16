#include "platform/ui/skeleton_box.h"

namespace kelza::ui {

namespace {

constexpr QColor kBase{0xE6, 0xEA, 0xEE};
constexpr QColor kHighlight{0xF6, 0xF8, 0xFA};

} // namespace

SkeletonBox::SkeletonBox(std::optional<int> width, int height, qreal radius, QWidget *parent)
    : ShimmerBox(radius, parent)
{
    setColors(kBase, kHighlight);
    setFixedHeight(height);
    if (width)
        setFixedWidth(*width);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace kelza::ui
