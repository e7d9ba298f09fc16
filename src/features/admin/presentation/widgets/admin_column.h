#pragma once

#include "platform/ui/table_model.h"

#include <QString>

#include <optional>

// One column of an administration table over rows of type T: its header `label` (shown in
// upper case), the `cell` it shows (a kind of the kit's table and its functions: a NameCell,
// a text, a badge, a painted or an interactive cell), a fixed `width` or else a `flex` share
// of the free width, and the server's `sortKey` when the column is sortable.
//
//   AdminColumn<AdminTeamRow>{.label = u"Statut"_s,
//                             .cell = {.kind = ui::CellKind::Badge,
//                                      .text = [](const AdminTeamRow &t) { return statusLabel(t.statut); },
//                                      .color = [](const AdminTeamRow &t, const ui::ThemeData &theme) { ... }},
//                             .width = 140}
//   AdminColumn<AdminTeamRow>{.label = u"Créée le"_s,
//                             .cell = {.kind = ui::CellKind::Date, .text = ...}, .sortKey = u"created_at"_s}
namespace kelza {

template<typename T>
struct AdminColumn
{
    QString label;
    // What the cell shows; its title, sizes and order are this column's.
    ui::TableColumn<T> cell;
    int flex = 1;
    // Fixed width in logical pixels; `flex` is then ignored.
    std::optional<int> width;
    // The server's sort key; a column without one is not sortable.
    std::optional<QString> sortKey;

    // The kit's column: the cell with this column's header, size and key, never sorted here.
    ui::TableColumn<T> tableColumn() const
    {
        ui::TableColumn<T> column = cell;
        column.title = label;
        column.stretch = qMax(1, flex);
        column.width = width.value_or(0);
        column.sortKey = sortKey.value_or(QString());
        column.less = {};
        return column;
    }
};

} // namespace kelza
