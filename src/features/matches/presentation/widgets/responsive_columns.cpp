/*
 * Gives ColumnsLayout a rule from width to column count, with `columns` captured by value, and
 * columnCount() asks that layout rather than storing a number that a resize would make stale.
 */
#include "features/matches/presentation/widgets/responsive_columns.h"

#include "platform/ui/tokens.h"
#include "shared/widgets/columns_layout.h"

namespace kelza {

ResponsiveColumns::ResponsiveColumns(const QList<QWidget *> &children, int spacing, int columns, QWidget *parent)
    : QWidget(parent)
    , m_layout(new ColumnsLayout([columns](int width) { return columnsAt(width, columns); }, spacing, spacing, this))
{
    for (QWidget *child : children)
        m_layout->addWidget(child);
}

int ResponsiveColumns::columnsAt(int width, int columns)
{
    // The breakpoint itself counts as wide: 900 gives `columns`, 899 gives 1.
    return width >= AppBreakpoints::twoPanes ? columns : 1;
}

int ResponsiveColumns::columnCount() const
{
    return m_layout->columnsFor(width());
}

} // namespace kelza
