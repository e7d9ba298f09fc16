#pragma once

#include "features/admin/data/admin_config.h"
#include "platform/ui/table_model.h"
#include "platform/ui/theme_data.h"

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

// How an administration page shows a status: its label, its glyph and its colour, the colour
// taken from the theme of the moment and kept readable on its pale pill over the cards (a
// navy status on a dark card is lightened just enough to read).
//
//   const AdminStatusLook look = adminStatusLook(AdminStatus::optionFor(AdminEntity::equipes, team.statut));
//   layout->addWidget(adminStatusBadge(look));
//   AdminColumn<AdminTeamRow>{.label = u"Statut"_s,
//                             .cell = adminStatusColumn<AdminTeamRow>(lookOf, adminStatusColumnWidth(entity)),
//                             .flex = 2}
namespace kelza {

struct AdminStatusLook
{
    QString label;
    // A material glyph name.
    QString icon;
    std::function<QColor(const ui::ThemeData &theme)> color;
};

// The look of a status option of one kind of record.
AdminStatusLook adminStatusLook(const StatusOption &option);

// `color` as the text of a pale status pill on the theme's cards, brought as close to it as
// reading allows.
QColor readableStatusColor(const QColor &color, const ui::ThemeData &theme);

// A pale status badge of `look`, as wide as its label.
QWidget *adminStatusBadge(const AdminStatusLook &look, QWidget *parent = nullptr);

// The width of a status column showing every status of `entity` and the `others` a row may
// show instead, each whole.
int adminStatusColumnWidth(AdminEntity entity, const QStringList &others = {});

// A table cell of a pale status badge per row, with the row's own glyph, in a column never
// narrower than `minimumWidth` (adminStatusColumnWidth: every badge whole).
template<typename T>
ui::TableColumn<T> adminStatusColumn(std::function<AdminStatusLook(const T &)> lookOf, int minimumWidth)
{
    ui::TableColumn<T> column;
    column.kind = ui::CellKind::Badge;
    column.minimumWidth = minimumWidth;
    column.text = [lookOf](const T &row) { return lookOf(row).label; };
    column.color = [lookOf](const T &row, const ui::ThemeData &theme) { return lookOf(row).color(theme); };
    column.rowBadgeIcon = [lookOf](const T &row) { return lookOf(row).icon; };
    return column;
}

} // namespace kelza
