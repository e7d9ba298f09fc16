#include "platform/ui/skeleton_list.h"

#include "platform/ui/skeleton_box.h"

#include <QVBoxLayout>

namespace kelza::ui {

SkeletonList::SkeletonList(int itemCount, int itemHeight, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    for (int i = 0; i < itemCount; ++i)
        layout->addWidget(new SkeletonBox(std::nullopt, itemHeight, 20, this));
    layout->addStretch();
}

} // namespace kelza::ui
