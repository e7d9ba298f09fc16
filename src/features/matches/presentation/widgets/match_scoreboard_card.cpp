/*
 * Builds a match card once, from top to bottom, out of a MatchGame: badges, then teams around the
 * score, then scorers and field when there are any. cardContent() assembles the widget tree from
 * the helpers above it and the constructor passes the result to SurfaceCard. The static
 * scoreText() and scorers() hold the rules for the texts and need no card. The theme callbacks
 * capture at most a bool, so they don't depend on the match outliving the constructor. This class
 * has no setter for the match, so a changed one needs a new card.
 */
#include "features/matches/presentation/widgets/match_scoreboard_card.h"

#include "features/matches/data/match_date_text.h"
#include "features/matches/presentation/widgets/scorer_line.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/label_badge.h"
#include "shared/widgets/match_palette.h"
#include "shared/widgets/match_status_badge.h"
#include "shared/widgets/pill_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kScoreboardLogoSize = AppAvatarSize::header;
constexpr int kScoreboardCentreWidth = 130; // kit: allow the score's column between the teams
constexpr int kScoreHeight = 40; // kit: allow the height of the score
constexpr int kLivePillAlpha = 20;
constexpr int kScoreboardIconSize = AppIconSize::line;
constexpr int kScoreboardScorerIconSize = AppIconSize::badge;
// Compared with an event's `jeu` as an exact string, accent and capitals included: any other
// spelling leaves the goal out of the scorer lists.
const QString kGoal = QStringLiteral("Buts Marqués");

// The card tells three cases apart by `statut`: 0 shows "VS" (see scoreText), 1 shows the goals in
// the live colours, and any other value shows the goals in the resting colours.
bool isLive(const MatchGame &match)
{
    return match.statut == 1;
}

// A club: its logo as a rounded square over its name (bold, centred, at most two lines).
class TeamSide : public QWidget
{
public:
    TeamSide(media::NetworkImageLoader *loader, const std::optional<MatchTeamRef> &team, const QString &fallback,
             const QString &name)
    {
        setObjectName(name);
        // The fallback replaces the name when the match has no team on this side. The avatar gets
        // the same text as the label, so the two agree.
        const QString shownName = team ? team->nom : fallback;
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(AppSpacing::xs);
        column->addWidget(new AppAvatar(loader, team ? team->logo : std::nullopt, shownName, kScoreboardLogoSize, true),
                          0, Qt::AlignHCenter);
        auto *label = new ui::Label(shownName, [](const ui::ThemeData &theme) {
            return theme.textTheme.titleSmall.withWeight(700).withColor(match_palette::navy(theme));
        });
        label->setObjectName(QStringLiteral("teamName"));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setMaxLines(2);
        column->addWidget(label);
        column->addStretch(1);
    }
};

// A side's scorers, one line each: a ball and the name, aligned to its side.
class Scorers : public QWidget
{
public:
    Scorers(const QStringList &names, bool alignEnd, const QString &name)
    {
        setObjectName(name);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(AppSpacing::hair);
        // The ball comes before the name on both sides; `alignEnd` moves the whole line to the
        // right edge without mirroring it.
        for (const QString &scorer : names)
            column->addLayout(scorerLine(scorer, alignEnd, ScorerBall::first, kScoreboardScorerIconSize,
                                         [](const ui::ThemeData &theme) { return theme.textTheme.bodySmall; }));
        column->addStretch(1);
    }
};

// The competition badge is there for every match: one without a competition gets the friendly
// badge under the same object name, so code looking up "competitionBadge" finds it in both cases.
// The category badge is left out when the category is missing or empty.
QWidget *badgesRow(const MatchGame &match)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xs);
    auto *badges = new QWidget;
    auto *wrap = new ui::WrapLayout(AppSpacing::xxs + AppSpacing::hair, AppSpacing::xxs, badges);
    LabelBadge *competition = match.competition
        ? new LabelBadge(match.competition->nom, ui::ColorRole(match_palette::accent), QStringLiteral("emoji_events"))
        : new LabelBadge(QStringLiteral("Match amical"), ui::ColorRole(match_palette::amber),
                         QStringLiteral("handshake"));
    competition->setObjectName(QStringLiteral("competitionBadge"));
    wrap->addWidget(competition);
    if (match.categorie && !match.categorie->isEmpty()) {
        auto *category = new LabelBadge(*match.categorie, ui::ColorRole(match_palette::category));
        category->setObjectName(QStringLiteral("categoryBadge"));
        wrap->addWidget(category);
    }
    // The wrapping badges take the spare width, which keeps the status badge at the right edge.
    // When they wrap onto a second row, the top alignment holds the status badge level with the
    // first.
    layout->addWidget(badges, 1);
    layout->addWidget(new MatchStatusBadge(match.statut), 0, Qt::AlignTop);
    return row;
}

// The column between the teams has a fixed width, so neither a longer score nor a longer date
// changes the room left for the clubs.
QWidget *centre(const MatchGame &match)
{
    auto *centre = new QWidget;
    centre->setFixedWidth(kScoreboardCentreWidth);
    auto *column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xxs);
    const bool live = isLive(match);
    // `live` is captured by value because these callbacks may run again with another theme, when
    // the match reference is no longer valid. Both read the same flag, so the pill's fill and its
    // text change together.
    auto *score = new PillText(
        MatchScoreboardCard::scoreText(match), ui::ColorRole([live](const ui::ThemeData &theme) {
            return live ? ui::withAlpha(match_palette::live(theme), kLivePillAlpha) : match_palette::fill(theme);
        }),
        [live](const ui::ThemeData &theme) {
            return theme.textTheme.titleLarge.withWeight(800).withColor(live ? match_palette::live(theme)
                                                                             : match_palette::navy(theme));
        },
        AppSpacing::sm);
    score->setObjectName(QStringLiteral("score"));
    score->setFixedHeight(kScoreHeight);
    column->addWidget(score);
    auto *date = new ui::Label(match_widgets::formatDateFr(match.dateDebut, false),
                               [](const ui::ThemeData &theme) { return theme.textTheme.bodySmall.withWeight(600); });
    date->setObjectName(QStringLiteral("date"));
    date->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    date->setMaxLines(2);
    column->addWidget(date);
    auto *time = new ui::Label(match_widgets::formatTimeFr(match.heureDebut),
                               [](const ui::ThemeData &theme) { return theme.textTheme.bodySmall; });
    time->setObjectName(QStringLiteral("time"));
    time->setAlignment(Qt::AlignHCenter);
    time->setVisible(!time->text().isEmpty());
    column->addWidget(time);
    column->addStretch(1);
    return centre;
}

// Equal stretches at both ends centre the icon and name as a group. The Preferred policy lets the
// layout make the label narrower than its text, and eliding then shortens a long name instead of
// widening the card.
QWidget *scoreboardFieldLine(const QString &fieldName)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xxs + AppSpacing::hair);
    layout->addStretch(1);
    layout->addWidget(new ui::GlyphIcon(
        QStringLiteral("stadium"), kScoreboardIconSize,
        [](const ui::ThemeData &theme, QIcon::Mode, QIcon::State) { return match_palette::slate(theme); }));
    auto *name = new ui::Label(fieldName, [](const ui::ThemeData &theme) { return theme.textTheme.bodySmall; });
    name->setObjectName(QStringLiteral("field"));
    name->setElided(true);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(name);
    layout->addStretch(1);
    return line;
}

QWidget *cardContent(media::NetworkImageLoader *loader, const MatchGame &match)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    column->addWidget(badgesRow(match));

    auto *teams = new QHBoxLayout;
    teams->setSpacing(AppSpacing::xs);
    // Both sides have stretch 1 and the centre has 0, so the clubs share what the fixed centre
    // leaves and the score stays in the middle. Top alignment keeps the logos level when one name
    // takes two lines and the other takes one.
    teams->addWidget(new TeamSide(loader, match.homeTeam, QStringLiteral("Domicile"), QStringLiteral("homeSide")), 1,
                     Qt::AlignTop);
    teams->addWidget(centre(match), 0, Qt::AlignTop);
    teams->addWidget(new TeamSide(loader, match.awayTeam, QStringLiteral("Extérieur"), QStringLiteral("awaySide")), 1,
                     Qt::AlignTop);
    column->addLayout(teams);

    const QStringList home = MatchScoreboardCard::scorers(match, match.idEquipeDomicile);
    const QStringList away = MatchScoreboardCard::scorers(match, match.idEquipeExterieur);
    // One side with scorers is enough to add both columns. With none at home and two away, the
    // empty home column still takes its half, so the away names stay under the away team.
    if (!home.isEmpty() || !away.isEmpty()) {
        auto *scorers = new QHBoxLayout;
        scorers->setSpacing(AppSpacing::sm);
        scorers->addWidget(new Scorers(home, false, QStringLiteral("homeScorers")), 1);
        scorers->addWidget(new Scorers(away, true, QStringLiteral("awayScorers")), 1);
        column->addLayout(scorers);
    }

    // Three cases drop the line and its divider together: no field, a field without a name, and an
    // empty name.
    if (match.field && match.field->nomTerrain && !match.field->nomTerrain->isEmpty()) {
        column->addWidget(new CardDivider(0));
        column->addWidget(scoreboardFieldLine(*match.field->nomTerrain));
    }
    return content;
}

} // namespace

// The content is built before the base class exists, which works because cardContent() is a free
// function that needs nothing from this object.
MatchScoreboardCard::MatchScoreboardCard(media::NetworkImageLoader *loader, const MatchGame &match,
                                         std::function<void()> onTap, QWidget *parent)
    : SurfaceCard(cardContent(loader, match), QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md),
                  std::move(onTap), parent)
{
    setObjectName(QStringLiteral("matchCard"));
}

QString MatchScoreboardCard::scoreText(const MatchGame &match)
{
    // Tested before the goals are read, so a match with `statut` 0 shows "VS" whatever its events
    // say.
    if (match.statut == 0)
        return QStringLiteral("VS");
    return QString::number(match.homeGoals()) + QStringLiteral("  -  ") + QString::number(match.awayGoals());
}

// Walks the valid events once and keeps their order. A player who scores twice is listed twice.
// The list can be shorter than the number of goals, since a goal with no player or an empty full
// name adds no line; don't derive the score from its length.
QStringList MatchScoreboardCard::scorers(const MatchGame &match, qint64 teamId)
{
    QStringList names;
    for (const GameEvent &event : match.validEvents()) {
        if (event.idEquipe != teamId || event.jeu != kGoal)
            continue;
        const QString name = event.player ? event.player->fullName() : QString();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace kelza
