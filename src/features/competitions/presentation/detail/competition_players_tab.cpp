#include "features/competitions/presentation/detail/competition_players_tab.h"

#include "platform/ui/empty_state.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/columns_layout.h"
#include "shared/widgets/ranking_highlight_card.h"
#include "shared/widgets/ranking_table.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kPlayerCardSpacing = AppSpacing::sm;
constexpr int kTwoCardsFrom = 560;

const RankingHeadings kPlayerRankingHeadings{.place = QStringLiteral("Position"),
                                             .player = QStringLiteral("Joueur"),
                                             .team = QStringLiteral("Équipe"),
                                             .goals = QStringLiteral("Buts marqués"),
                                             .assists = QStringLiteral("Passes décisives"),
                                             .yellowCards = QStringLiteral("Cartons jaunes"),
                                             .redCards = QStringLiteral("Cartons rouges"),
                                             .placeWidth = 96,
                                             .countWidth = 156,
                                             .minWidth = 1000};

QWidget *highlights(media::NetworkImageLoader *loader, const QList<PlayerRank> &players)
{
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("playerHighlights"));
    auto *layout = new ColumnsLayout(&CompetitionPlayersTab::highlightColumns, kPlayerCardSpacing, 0, grid);
    for (QWidget *card : rankingHighlightCards(loader, players, QStringLiteral("Meilleur butteur")))
        layout->addWidget(card);
    return grid;
}

} // namespace

int CompetitionPlayersTab::highlightColumns(int width)
{
    if (width >= AppBreakpoints::twoPanes)
        return 4;
    return width >= kTwoCardsFrom ? 2 : 1;
}

CompetitionPlayersTab::CompetitionPlayersTab(media::NetworkImageLoader *loader, const CompetitionOverview &overview,
                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("playersTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kPlayerCardSpacing);
    if (overview.joueurs.isEmpty()) {
        column->addWidget(new ui::EmptyState(QStringLiteral("leaderboard"), // kit: allow empty data, no load state
                                             QStringLiteral("Pas encore de classement"),
                                             QStringLiteral("Aucun but, passe ou carton enregistré.")));
        return;
    }
    column->addWidget(highlights(loader, overview.joueurs));
    column->addWidget(new RankingTable(loader, overview.joueurs, kPlayerRankingHeadings));
}

} // namespace kelza
