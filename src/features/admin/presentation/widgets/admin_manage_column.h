#pragma once

#include "features/admin/presentation/widgets/admin_column.h"
#include "platform/ui/button.h"

#include <QString>

#include <functional>

// The "Action" column of the administration tables: a filled "Gérer" button per row, which
// opens the row in the record status editor. The column is 110 pixels wide, or as wide as
// the theme's button needs.
//
//   adminManageColumn<AdminTeamRow>([this](const AdminTeamRow &team) { manage(team.id); })
namespace kelza {

// The width of the column: 110, or the theme's "Gérer" button and the cell's padding.
int adminManageColumnWidth();

template<typename T>
AdminColumn<T> adminManageColumn(std::function<void(const T &row)> manage)
{
    ui::TableColumn<T> cell;
    cell.kind = ui::CellKind::Actions;
    cell.actions = {{.view = {QStringLiteral("Gérer"), {}, ui::Button::Kind::Filled}, .run = std::move(manage)}};
    return {.label = QStringLiteral("Action"), .cell = cell, .width = adminManageColumnWidth()};
}

} // namespace kelza
