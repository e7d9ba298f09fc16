/*
 * Puts its cards in a ColumnsLayout that takes its column count from columnsFor, the same rule
 * columnCount() reports.
 */
#include "features/players/presentation/widgets/card_grid.h"

#include "features/players/presentation/widgets/columns_layout.h"

namespace kelza {

CardGrid::CardGrid(const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new ColumnsLayout(&CardGrid::columnsFor, kSpacing, kSpacing, this);
    for (QWidget *child : children)
        layout->addWidget(child);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width, since fewer columns mean more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CardGrid::columnsFor(int width)
{
    // Tested from the widest down: 999 gives 2 columns, 639 gives 1.
    if (width >= 1000)
        return 3;
    if (width >= 640)
        return 2;
    return 1;
}

} // namespace kelza
