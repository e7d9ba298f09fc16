/*
 * Shows the players' ranking of a competition: cards for the leaders above a table of all ranked
 * players, or an empty state when there are none. Each overview is turned into two values, the
 * leaders and the full list, and each goes to a kept part that builds its widget through the
 * function given in the constructor. Leaders are matched to their cards by position, so both sides
 * must walk the same highlights in the same order.
 */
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

// Used both to build the cards and to pick the leaders, so the two calls to rankingHighlights()
// get the same argument.
const QString kPlayersScorerTitle = QStringLiteral("Meilleur butteur");

QWidget *playerHighlights(media::NetworkImageLoader *loader, const QList<std::optional<RankedPlayer>> &leaders)
{
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("playerHighlights"));
    auto *layout = new ColumnsLayout(&CompetitionPlayersTab::highlightColumns, kPlayerCardSpacing, 0, grid);
    const QList<RankingHighlight> shown = rankingHighlights(kPlayersScorerTitle);
    // `leaders` runs parallel to `shown`. value() gives an empty optional past the end, so a short
    // list would leave a card without a leader instead of failing.
    for (qsizetype index = 0; index < shown.size(); ++index)
        layout->addWidget(new RankingHighlightCard(loader, shown.at(index), leaders.value(index)));
    return grid;
}

} // namespace

int CompetitionPlayersTab::highlightColumns(int width)
{
    if (width >= AppBreakpoints::twoPanes)
        return 4;
    // Reached only below the four-card width: 700 gives 2, 560 still gives 2, 559 gives 1.
    return width >= kTwoCardsFrom ? 2 : 1;
}

CompetitionPlayersTab::CompetitionPlayersTab(media::NetworkImageLoader *loader, QWidget *parent)
    : QWidget(parent)
    , m_empty(new ui::EmptyState(QStringLiteral("leaderboard"), // kit: allow empty data, no load state
                                 QStringLiteral("Pas encore de classement"),
                                 QStringLiteral("Aucun but, passe ou carton enregistré.")))
    , m_ranked(new QWidget)
    , m_highlights([loader](const Leaders &leaders) { return playerHighlights(loader, leaders); })
    , m_table([loader](const QList<PlayerRank> &players) {
        return new RankingTable(loader, players, kPlayerRankingHeadings);
    })
{
    setObjectName(QStringLiteral("playersTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_empty);
    auto *ranked = new QVBoxLayout(m_ranked);
    ranked->setContentsMargins(0, 0, 0, 0);
    ranked->setSpacing(kPlayerCardSpacing);
    // The order of these two calls puts the cards above the table.
    m_highlights.placeAtEndOf(ranked);
    m_table.placeAtEndOf(ranked);
    column->addWidget(m_ranked);
    // Until the first overview only the empty state can show.
    m_ranked->hide();
}

CompetitionPlayersTab::CompetitionPlayersTab(media::NetworkImageLoader *loader, const CompetitionOverview &overview,
                                             QWidget *parent)
    : CompetitionPlayersTab(loader, parent)
{
    // The other constructor has finished by now, so the layouts and both kept parts are ready to
    // be filled.
    setOverview(overview);
}

void CompetitionPlayersTab::setOverview(const CompetitionOverview &overview)
{
    const QList<PlayerRank> &players = overview.joueurs;
    m_empty->setVisible(players.isEmpty());
    m_ranked->setVisible(!players.isEmpty());
    // The kept parts are left as they were, out of sight inside the hidden `m_ranked`; the next
    // non-empty list updates them.
    if (players.isEmpty())
        return;
    // One entry per highlight, in the order playerHighlights() reads them back by index. An entry
    // must be appended even when it is empty, or later leaders would move to the wrong card.
    Leaders leaders;
    for (const RankingHighlight &highlight : rankingHighlights(kPlayersScorerTitle))
        leaders.append(bestRanked(players, highlight.value));
    m_highlights.setShown(leaders);
    m_table.setShown(players);
}

} // namespace kelza
