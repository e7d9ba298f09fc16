#pragma once

#include "features/competitions/data/models/competition_overview.h"
#include "shared/widgets/kept_part.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The "Classement des joueurs" tab of the competition page: the leaders of goals ("Meilleur
// butteur"), assists, yellow and red cards on four cards, over the table of every player's
// counts in the server's order, the pictures from `loader`; "Pas encore de classement" alone
// while nobody is ranked. The cards are made again only when a leader changes, the table only
// when the counts change.
class CompetitionPlayersTab : public QWidget
{
    Q_OBJECT

public:
    explicit CompetitionPlayersTab(media::NetworkImageLoader *loader, QWidget *parent = nullptr);
    CompetitionPlayersTab(media::NetworkImageLoader *loader, const CompetitionOverview &overview,
                          QWidget *parent = nullptr);

    void setOverview(const CompetitionOverview &overview);

    // The highlight cards per row at `width`: 4 from 900, 2 from 560, 1 below.
    static int highlightColumns(int width);

private:
    // The leader of each highlight, in their order.
    using Leaders = QList<std::optional<RankedPlayer>>;

    QWidget *m_empty;
    QWidget *m_ranked;
    KeptPart<Leaders> m_highlights;
    KeptPart<QList<PlayerRank>> m_table;
};

} // namespace kelza
