#include "features/matches/presentation/match_detail/match_ranking_tab.h"

#include "core/constants/app_theme.h"
#include "features/matches/presentation/match_detail/match_ranking_highlight.h"
#include "features/matches/presentation/match_detail/match_ranking_table.h"
#include "features/matches/presentation/widgets/responsive_columns.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/empty_state.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kSpacing = AppSpacing::sm;
const QString kEmptyIcon = QStringLiteral("leaderboard");
const QString kEmptyTitle = QStringLiteral("Pas encore de classement");
const QString kEmptyMessage = QStringLiteral("Aucun but, passe ou carton enregistré.");

const QList<RankingHighlight> &highlights()
{
    static const QList<RankingHighlight> all{
        {QStringLiteral("Meilleur buteur"), QStringLiteral("sports_soccer"), AppColors::success, &MatchPlayerRank::buts,
         QStringLiteral(" buts")},
        {QStringLiteral("Meilleur passeur"), QStringLiteral("compare_arrows"), AppColors::info,
         &MatchPlayerRank::passes, QStringLiteral(" passes décisives")},
        {QStringLiteral("Carton jaune"), QStringLiteral("style"), AppColors::warning, &MatchPlayerRank::CJ,
         QStringLiteral(" cartons jaunes")},
        {QStringLiteral("Carton rouge"), QStringLiteral("style"), AppColors::danger, &MatchPlayerRank::CR,
         QStringLiteral(" cartons rouges")},
    };
    return all;
}

QWidget *rankingContent(const QList<MatchPlayerRank> &rankings)
{
    if (rankings.isEmpty())
        return new EmptyState(kEmptyIcon, kEmptyTitle, kEmptyMessage); // kit: allow empty data, no load state
    QList<QWidget *> cards;
    for (const RankingHighlight &highlight : highlights())
        cards.append(new RankingHighlightCard(highlight, bestRanked(rankings, highlight.value)));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    layout->addWidget(new ResponsiveColumns(cards, kSpacing));
    layout->addWidget(new MatchRankingTable(rankings));
    return content;
}

} // namespace

MatchRankingTab::MatchRankingTab(const MatchOverview &overview, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addStretch();
    setOverview(overview);
}

void MatchRankingTab::setOverview(const MatchOverview &overview)
{
    delete m_content;
    m_content = rankingContent(overview.rankings);
    m_layout->insertWidget(0, m_content);
}

} // namespace kelza
