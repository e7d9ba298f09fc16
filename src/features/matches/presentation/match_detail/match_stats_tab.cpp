#include "features/matches/presentation/match_detail/match_stats_tab.h"

#include "features/matches/presentation/match_detail/match_detail_rules.h"
#include "features/matches/presentation/widgets/possession_chart.h"
#include "features/matches/presentation/widgets/scorer_line.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "platform/ui/two_panes.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/info_row.h"
#include "shared/widgets/match_palette.h"
#include "shared/widgets/stat_compare_row.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

// The ball before or after a scorer's name.
constexpr int kStatsScorerIconSize = AppIconSize::line;

QString statsTeamName(const std::optional<MatchTeamRef> &team)
{
    return team ? team->nom : QString();
}

ui::Label *statsSideName(const QString &name, bool home)
{
    auto *label = new ui::Label(name, [home](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withWeight(800).withColor(home ? match_palette::accent(t)
                                                                     : match_palette::navy(t));
    });
    label->setObjectName(home ? QStringLiteral("homeName") : QStringLiteral("awayName"));
    label->setAlignment(home ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

// A side's scorers, one line each: the ball then the name on the left for home, the name then
// the ball on the right for away.
QWidget *scorerColumn(const QList<GamePlayerRef> &scorers, bool home)
{
    auto *column = new QWidget;
    column->setObjectName(home ? QStringLiteral("homeScorers") : QStringLiteral("awayScorers"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xxs);
    for (const GamePlayerRef &scorer : scorers) {
        layout->addLayout(scorerLine(scorer.fullName(), !home, home ? ScorerBall::first : ScorerBall::last,
                                     kStatsScorerIconSize,
                                     [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }));
    }
    layout->addStretch(1);
    return column;
}

QWidget *matchStatistics(const MatchOverview &overview)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    column->addWidget(cardTitle(QStringLiteral("Statistiques du match")));

    auto *possession = new QHBoxLayout;
    possession->setSpacing(AppSpacing::sm);
    possession->addWidget(statsSideName(statsTeamName(overview.match.homeTeam), true), 1);
    possession->addWidget(new PossessionChart(overview.homePossession, overview.awayPossession), 1);
    possession->addWidget(statsSideName(statsTeamName(overview.match.awayTeam), false), 1);
    column->addLayout(possession);
    auto *caption =
        new ui::Label(QStringLiteral("Possession"), [](const ui::ThemeData &t) { return t.textTheme.bodySmall; });
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption);

    for (const match_detail::StatLine &line : match_detail::statLines(overview))
        column->addWidget(new StatCompareRow(line.label, line.home, line.away, line.percent));

    if (!overview.homeScorers.isEmpty() || !overview.awayScorers.isEmpty()) {
        column->addWidget(new CardDivider);
        column->addWidget(cardTitle(QStringLiteral("Buteurs")));
        auto *scorers = new QHBoxLayout;
        scorers->addWidget(scorerColumn(overview.homeScorers, true), 1);
        scorers->addWidget(scorerColumn(overview.awayScorers, false), 1);
        column->addLayout(scorers);
    }
    return new SurfaceCard(content);
}

QWidget *information(const MatchOverview &overview)
{
    const MatchGame &match = overview.match;
    const MatchOfficials &officials = overview.officials;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("information"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    column->addWidget(cardTitle(QStringLiteral("Informations")));
    const auto row = [column](const QString &icon, const QString &label, const std::optional<QString> &value) {
        column->addWidget(new InfoRow(icon, label, value));
    };
    row(QStringLiteral("emoji_events"), QStringLiteral("Compétition"),
        match.competition ? match.competition->nom : QStringLiteral("Match amical"));
    row(QStringLiteral("stadium"), QStringLiteral("Lieu"), match.field ? match.field->nomTerrain : std::nullopt);
    row(QStringLiteral("sports"), QStringLiteral("Arbitre principal"), officials.arbitrePrincipal);
    row(QStringLiteral("flag"), QStringLiteral("Arbitres de touche"),
        match_detail::joinedNames(officials.arbitreTouche1, officials.arbitreTouche2));
    row(QStringLiteral("mic"), QStringLiteral("Commentateurs"),
        match_detail::joinedNames(officials.commentateur1, officials.commentateur2));
    row(QStringLiteral("timer"), QStringLiteral("Chronométreur"), officials.chronometreur);
    row(QStringLiteral("campaign"), QStringLiteral("Annonceur public"), officials.annonciateurPublic);
    row(QStringLiteral("category"), QStringLiteral("Catégorie"), match.categorie);
    row(QStringLiteral("wc"), QStringLiteral("Genre"), match.genre);
    row(QStringLiteral("calendar_today"), QStringLiteral("Saison"), match.saison);
    column->addStretch(1);
    return new SurfaceCard(content);
}

} // namespace

MatchStatsTab::MatchStatsTab(const MatchOverview &overview, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statsTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ui::TwoPanes(matchStatistics(overview), information(overview), {.spacing = AppSpacing::sm}));
}

} // namespace kelza
