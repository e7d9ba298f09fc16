#pragma once

#include "platform/ui/data_table.h"
#include "shared/widgets/standings_table.h"

#include <QStringList>
#include <QTableView>
#include <QTest>

namespace kelza::test {

// The team names of a standings table, in its order.
inline QStringList standingNames(const StandingsTable &table)
{
    QStringList names;
    for (int row = 0; row < table.table()->model()->rowCount(); ++row)
        names.append(table.table()->shownText(row, StandingsTable::Club));
    return names;
}

// A click on a team's row of a standings table.
inline void clickStanding(const StandingsTable &table, int row)
{
    QTableView *view = table.table()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, StandingsTable::Club)).center());
}

} // namespace kelza::test
