/*
 * Turns a match's rankings into either an empty panel or highlight cards above a full table. The
 * constructor prepares the layout and calls setOverview, which compares the incoming rankings with
 * the copy in m_rankings and swaps the whole content when they differ. rankingContent builds that
 * content without a parent, and inserting it in the tab's layout is what gives it an owner.
 */
#include "features/matches/presentation/match_detail/match_ranking_tab.h"

#include "platform/ui/tokens.h"
#include "shared/widgets/column_grid.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/ranking_highlight_card.h"
#include "shared/widgets/ranking_table.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kRankingCardSpacing = AppSpacing::sm;
const QString kEmptyIcon = QStringLiteral("leaderboard");
const QString kEmptyTitle = QStringLiteral("Pas encore de classement");
const QString kEmptyMessage = QStringLiteral("Aucun but, passe ou carton enregistré.");

const RankingHeadings kMatchRankingHeadings{.place = QStringLiteral("#"),
                                            .player = QStringLiteral("Joueur"),
                                            .team = QStringLiteral("Équipe"),
                                            .goals = QStringLiteral("Buts"),
                                            .assists = QStringLiteral("Passes"),
                                            .yellowCards = QStringLiteral("CJ"),
                                            .redCards = QStringLiteral("CR"),
                                            .placeWidth = 48,
                                            .countWidth = 84,
                                            .minWidth = 640};

QWidget *rankingContent(media::NetworkImageLoader *loader, const QList<MatchPlayerRank> &rankings)
{
    if (rankings.isEmpty())
        return new EmptyState(kEmptyIcon, kEmptyTitle, kEmptyMessage); // kit: allow empty data, no load state
    const QList<QWidget *> cards = rankingHighlightCards(loader, rankings, QStringLiteral("Meilleur buteur"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kRankingCardSpacing);
    layout->addWidget(new ColumnGrid(cards, kRankingCardSpacing));
    layout->addWidget(new RankingTable(loader, rankings, kMatchRankingHeadings));
    return content;
}

} // namespace

MatchRankingTab::MatchRankingTab(media::NetworkImageLoader *loader, const MatchOverview &overview, QWidget *parent)
    : QWidget(parent)
    , m_loader(loader)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // This stretch stays the last item and takes the spare height, so the content inserted at
    // index 0 sits at the top.
    m_layout->addStretch();
    setOverview(overview);
}

void MatchRankingTab::setOverview(const MatchOverview &overview)
{
    // m_content is null on the first call. Without that test, a match that starts with no ranking
    // would equal the default empty m_rankings and never get its empty panel.
    if (m_content && overview.rankings == m_rankings)
        return;
    m_rankings = overview.rankings;
    // Deleting the widget also removes it from m_layout, so the stretch is back at index 0 and the
    // new content goes in front of it. On the first call the pointer is null and the delete does
    // nothing.
    delete m_content;
    m_content = rankingContent(m_loader, overview.rankings);
    m_layout->insertWidget(0, m_content);
}

} // namespace kelza
