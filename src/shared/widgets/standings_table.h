#pragma once

#include "shared/models/standing_row.h"
#include "shared/widgets/surface_card.h"

#include <QList>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
class DataTable;
}

// A competition's standings: the heading "#", "ÉQUIPE", "J", "V", "N", "D", "BP", "BC", "+/-",
// "PTS", "PROGRESSION", then one row per team in the order given (the server's; nothing is
// sorted), each activated (click, Enter) to call `onTap` with its row. The first three places
// are highlighted; with no rows, "Aucune équipe inscrite pour le moment." under the heading. The
// table keeps a minimum width and scrolls sideways in a narrower card.
class StandingsTable : public SurfaceCard
{
    Q_OBJECT

public:
    static constexpr int kMinWidth = 620; // kit: allow the columns side by side, below it they scroll
    enum Column { Rank, Club, Played, Won, Drawn, Lost, GoalsFor, GoalsAgainst, Difference, Points, Progress };

    StandingsTable(media::NetworkImageLoader *loader, const QList<StandingRow> &rows,
                   std::function<void(const StandingRow &)> onTap, QWidget *parent = nullptr);

    ui::DataTable *table() const { return m_table; }

    // "+" in front of a difference of 1 or more ("+3", "0", "-2").
    static QString differenceText(qint64 difference);
    // "4/10 · 40%": matches played, matches, and the progression rounded to a whole number.
    static QString progressText(const StandingRow &row);
    // The progression as the bar's filled share, 0..1.
    static double progressShare(double progression);

private:
    ui::DataTable *m_table;
};

} // namespace kelza
