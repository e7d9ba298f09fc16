#include "platform/ui/table_model.h"

namespace kelza::ui {

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return columnInfo(section).title;
    return {};
}

} // namespace kelza::ui
