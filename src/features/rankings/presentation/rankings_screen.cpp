/*
 * Shows one card per competition from globalStandingsProvider, each a heading stacked over the
 * table of its rows. The list drives the page: it watches the provider, asks competitionCard() for
 * each card and carries out the page's refresh. Taps on a heading or a row end in navigation, with
 * the ids taken from the standings the card was built from.
 */
#include "features/rankings/presentation/rankings_screen.h"

#include "features/competitions/application/competitions_providers.h"
#include "features/rankings/presentation/standings_heading.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/record_list.h"
#include "platform/ui/tokens.h"
#include "shared/paths/competitions_paths.h"
#include "shared/widgets/standings_table.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kRankingSkeletonCount = 3;
constexpr int kRankingSkeletonHeight = 260; // kit: allow the table placeholder's fixed height

} // namespace

RankingsScreen::RankingsScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_list(new ui::RecordList<CompetitionStandings>(
          [](const CompetitionStandings &standings) { return standings.idCompetition; }))
{
    setTitle(QStringLiteral("Classements"));
    m_list->setObjectName(QStringLiteral("rankingsList"));
    m_list->setSkeleton(kRankingSkeletonCount, kRankingSkeletonHeight, AppSpacing::md);
    m_list->setEmptyState(QStringLiteral("leaderboard"), QStringLiteral("Aucun classement"),
                          QStringLiteral("Les classements apparaissent dès que des équipes sont inscrites à une "
                                         "compétition."));
    m_list->showCards([this](const CompetitionStandings &standings) { return competitionCard(standings); },
                      ui::singleColumn());
    // Watching starts once the skeleton, the empty state and the card builder are set, so that
    // whichever state comes first can be shown.
    m_list->watch(container, globalStandingsProvider);
    addSection(m_list);
    setRefresh([this] { m_list->refresh(); });
}

QWidget *RankingsScreen::competitionCard(const CompetitionStandings &standings)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("competitionStandings"));
    // The cards share one object name; this property tells which competition a card stands for.
    card->setProperty("competitionId", standings.idCompetition);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, AppSpacing::md);
    column->setSpacing(AppSpacing::xs);
    // Copied for the two callbacks, which run on a later tap, when the `standings` reference may
    // no longer be valid.
    const qint64 id = standings.idCompetition;
    column->addWidget(new StandingsHeading(m_imageLoader.get(), standings, [this, id] {
        Navigation(container()).open(competitions_paths::competition(id));
    }));
    // The selection's path needs two ids: the row gives the team's and the capture gives the
    // competition's.
    column->addWidget(new StandingsTable(m_imageLoader.get(), standings.classement, [this, id](const StandingRow &row) {
        Navigation(container()).open(competitions_paths::teamSelection(id, row.id));
    }));
    return card;
}

} // namespace kelza
