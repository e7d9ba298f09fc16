#include "features/admin/presentation/widgets/filter_bar.h"

namespace kelza::admin {

FilterBar::FilterBar(const QList<QWidget *> &children, QWidget *parent)
    : ui::FilterBar(parent)
{
    for (QWidget *child : children)
        addControl(child);
}

} // namespace kelza::admin
