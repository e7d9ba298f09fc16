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

QWidget *possessionRow(const MatchStatsTab::Possession &possession)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::sm);
    layout->addWidget(statsSideName(possession.home, true), 1);
    layout->addWidget(new PossessionChart(possession.homeShare, possession.awayShare), 1);
    layout->addWidget(statsSideName(possession.away, false), 1);
    return row;
}

// The scorers of each side under a divider and "Buteurs"; hidden while nobody scored.
QWidget *scorersSection(const MatchStatsTab::Scorers &scorers)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("scorers"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    if (scorers.home.isEmpty() && scorers.away.isEmpty()) {
        section->hide();
        return section;
    }
    column->addWidget(new CardDivider);
    column->addWidget(cardTitle(QStringLiteral("Buteurs")));
    auto *sides = new QHBoxLayout;
    sides->addWidget(scorerColumn(scorers.home, true), 1);
    sides->addWidget(scorerColumn(scorers.away, false), 1);
    column->addLayout(sides);
    return section;
}

// The rows of the card "Informations", in their order.
QList<MatchStatsTab::InfoLine> informationLines(const MatchOverview &overview)
{
    const MatchGame &match = overview.match;
    const MatchOfficials &officials = overview.officials;
    return {
        {QStringLiteral("emoji_events"), QStringLiteral("Compétition"),
         match.competition ? match.competition->nom : QStringLiteral("Match amical")},
        {QStringLiteral("stadium"), QStringLiteral("Lieu"), match.field ? match.field->nomTerrain : std::nullopt},
        {QStringLiteral("sports"), QStringLiteral("Arbitre principal"), officials.arbitrePrincipal},
        {QStringLiteral("flag"), QStringLiteral("Arbitres de touche"),
         match_detail::joinedNames(officials.arbitreTouche1, officials.arbitreTouche2)},
        {QStringLiteral("mic"), QStringLiteral("Commentateurs"),
         match_detail::joinedNames(officials.commentateur1, officials.commentateur2)},
        {QStringLiteral("timer"), QStringLiteral("Chronométreur"), officials.chronometreur},
        {QStringLiteral("campaign"), QStringLiteral("Annonceur public"), officials.annonciateurPublic},
        {QStringLiteral("category"), QStringLiteral("Catégorie"), match.categorie},
        {QStringLiteral("wc"), QStringLiteral("Genre"), match.genre},
        {QStringLiteral("calendar_today"), QStringLiteral("Saison"), match.saison},
    };
}

// The column of a card's content, inside `content`.
QVBoxLayout *statsCardColumn(QWidget *content, int spacing)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

MatchStatsTab::MatchStatsTab(const MatchOverview &overview, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statsTab"));
    auto *statistics = new QWidget;
    m_statistics = statsCardColumn(statistics, AppSpacing::sm);
    m_statistics->addWidget(cardTitle(QStringLiteral("Statistiques du match")));
    auto *caption =
        new ui::Label(QStringLiteral("Possession"), [](const ui::ThemeData &t) { return t.textTheme.bodySmall; });
    caption->setAlignment(Qt::AlignHCenter);
    m_statistics->addWidget(caption);

    auto *information = new QWidget;
    information->setObjectName(QStringLiteral("information"));
    m_information = statsCardColumn(information, AppSpacing::xs);
    m_information->addWidget(cardTitle(QStringLiteral("Informations")));
    m_information->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new ui::TwoPanes(new SurfaceCard(statistics), new SurfaceCard(information), {.spacing = AppSpacing::sm}));
    setOverview(overview);
}

void MatchStatsTab::setOverview(const MatchOverview &overview)
{
    // The card's rows: its title, the possession, its caption, the lines, the scorers.
    const Possession possession{statsTeamName(overview.match.homeTeam), statsTeamName(overview.match.awayTeam),
                                overview.homePossession, overview.awayPossession};
    m_possession.show(m_statistics, 1, possession, [&possession] { return possessionRow(possession); });
    const QList<match_detail::StatLine> lines = match_detail::statLines(overview);
    m_lines.resize(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const match_detail::StatLine &line = lines.at(i);
        m_lines[i].show(m_statistics, int(3 + i), line,
                        [&line] { return new StatCompareRow(line.label, line.home, line.away, line.percent); });
    }
    const Scorers scorers{overview.homeScorers, overview.awayScorers};
    m_scorers.show(m_statistics, m_statistics->count(), scorers, [&scorers] { return scorersSection(scorers); });

    // Its rows: the title, the lines, the stretch.
    const QList<InfoLine> information = informationLines(overview);
    m_informationLines.resize(information.size());
    for (qsizetype i = 0; i < information.size(); ++i) {
        const InfoLine &line = information.at(i);
        m_informationLines[i].show(m_information, int(1 + i), line,
                                   [&line] { return new InfoRow(line.icon, line.label, line.value); });
    }
}

} // namespace kelza
