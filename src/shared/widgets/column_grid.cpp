/*
 * Hands its children to a ColumnsLayout, with one spacing given for both directions, and asks that
 * layout how many columns the current width allows.
 */
#include "shared/widgets/column_grid.h"

#include "shared/widgets/columns_layout.h"

namespace kelza {

ColumnGrid::ColumnGrid(const QList<QWidget *> &children, int spacing, ui::ColumnRule columns, QWidget *parent)
    : QWidget(parent)
    , m_layout(new ColumnsLayout(std::move(columns), spacing, spacing, this))
{
    for (QWidget *child : children)
        m_layout->addWidget(child);
}

int ColumnGrid::columnCount() const
{
    return m_layout->columnsFor(width());
}

} // namespace kelza
