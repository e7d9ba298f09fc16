/*
 * Draws a match's header: a row of badges, two club columns around the score, and a field line,
 * over a painted gradient. The constructor builds the frame and the labels once, then calls
 * setMatch, which can run again for a newer match. setMatch writes the labels directly and hands
 * the badges and club columns to KeptPart members, giving each a value to compare and a function
 * that builds the widget. Their positions depend on what the constructor placed first: a stretch
 * in m_top and the score column in m_teams.
 */
#include "features/matches/presentation/match_detail/match_score_hero.h"

#include "features/matches/data/match_date_text.h"
#include "features/matches/presentation/match_detail/match_detail_rules.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/pressable_button.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/brand_gradient.h"
#include "shared/widgets/label_badge.h"
#include "shared/widgets/match_palette.h"
#include "shared/widgets/match_status_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kHeroLogoSize = AppAvatarSize::hero;
constexpr int kHeroCentreWidth = 150; // kit: allow the score's column between the teams
constexpr int kHeroIconSize = AppIconSize::line;
constexpr qreal kScoreHeroRadius = AppRadius::hero;
// QColor counts alpha from 0 to 255, so 178 is about 70% opaque. The date, the field's name and
// its icon use it to stand back from the score.
constexpr int kDimAlpha = 178;
// About 35% opaque (90 of 255), for the ring around a logo.
constexpr int kBorderAlpha = 90;

// The theme's colour is copied before its alpha is set, so the theme itself is not changed.
// Callers pass the theme in from their style functions rather than storing a colour, which lets
// the result follow the theme they are given.
QColor onHeroGradient(const ui::ThemeData &theme, int alpha = 255)
{
    QColor color = theme.brand.onGradient;
    color.setAlpha(alpha);
    return color;
}

ui::Label *heroText(const QString &text, std::function<ui::TextStyle(const ui::ThemeData &)> style)
{
    auto *label = new ui::Label(text, std::move(style));
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// A club's logo that opens its page when pressed (a side without a club does nothing).
class TeamLogo : public ui::PressableButton
{
public:
    // The avatar is a child that fills the button, so the button's size comes from the logo. The
    // name doubles as the accessible name, since the button has no text of its own.
    TeamLogo(media::NetworkImageLoader *loader, const std::optional<MatchTeamRef> &team, const QString &name)
    {
        setObjectName(QStringLiteral("teamLogo"));
        setAccessibleName(name);
        // A disabled button emits no clicked signal and takes no keyboard focus, which keeps a
        // side without a club out of the tab order.
        setEnabled(team.has_value());
        setCursor(team ? Qt::PointingHandCursor : Qt::ArrowCursor);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new AppAvatar(loader, team ? team->logo : std::nullopt, name, kHeroLogoSize, true,
                                        [](const ui::ThemeData &theme) {
                                            return ui::BorderSide{onHeroGradient(theme, kBorderAlpha), 1.0};
                                        }));
    }

protected:
    // Left empty so that the button draws no background or frame of its own over the gradient; the
    // avatar is a separate child widget and still paints itself.
    void paintEvent(QPaintEvent *) override { }
};

// A side: the logo over the name (bold, white, centred, at most two lines).
QWidget *teamColumn(media::NetworkImageLoader *loader, const std::optional<MatchTeamRef> &team, const QString &fallback,
                    const std::function<void(qint64)> &openTeam, const QString &objectName)
{
    // Without a club the fallback serves as the label, the accessible name and the name given to
    // the avatar.
    const QString name = team ? team->nom : fallback;
    auto *column = new QWidget;
    column->setObjectName(objectName);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xs);
    auto *logo = new TeamLogo(loader, team, name);
    // The id and the callback are copied into the lambda, so they stay valid after the match
    // passed to setMatch is gone. The column is the context object, which ends the connection when
    // that column is destroyed.
    if (team)
        QObject::connect(logo, &QAbstractButton::clicked, column, [openTeam, id = team->id] { openTeam(id); });
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    auto *label = heroText(name, [](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withWeight(700).withColor(onHeroGradient(t));
    });
    label->setObjectName(QStringLiteral("teamName"));
    label->setMaxLines(2);
    layout->addWidget(label);
    // Takes the spare height, so logos stay level when one name needs two lines and the other only
    // one.
    layout->addStretch(1);
    return column;
}

// The column between the teams: the score over the date and the time, filled by setMatch.
QWidget *centreColumn(ui::Label *score, ui::Label *date, ui::Label *time)
{
    auto *centre = new QWidget;
    // A fixed width keeps the clubs from shifting when the score or the date gets longer or
    // shorter.
    centre->setFixedWidth(kHeroCentreWidth);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xxs);
    score->setObjectName(QStringLiteral("score"));
    layout->addWidget(score);
    date->setObjectName(QStringLiteral("date"));
    layout->addWidget(date);
    time->setObjectName(QStringLiteral("time"));
    layout->addWidget(time);
    layout->addStretch(1);
    return centre;
}

// The field's name under the teams, after its icon, filled by setMatch.
QWidget *heroFieldLine(ui::Label *name)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xs);
    // This stretch and the one after the name share the spare width equally, which centres the
    // icon and the name as a pair.
    layout->addStretch(1);
    layout->addWidget(new ui::GlyphIcon(
        QStringLiteral("stadium"), kHeroIconSize,
        [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return onHeroGradient(t, kDimAlpha); }));
    name->setObjectName(QStringLiteral("field"));
    layout->addWidget(name);
    layout->addStretch(1);
    return line;
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here.
// m_field must therefore stay declared before m_fieldLine, because heroFieldLine receives the
// label and puts it in its layout.
MatchScoreHero::MatchScoreHero(media::NetworkImageLoader *loader, const MatchGame &match,
                               std::function<void(qint64)> openTeam, QWidget *parent)
    : QWidget(parent)
    , m_loader(loader)
    , m_openTeam(std::move(openTeam))
    , m_top(new QHBoxLayout)
    , m_teams(new QHBoxLayout)
    , m_score(heroText(
          {},
          [](const ui::ThemeData &t) { return t.textTheme.displaySmall.withWeight(800).withColor(onHeroGradient(t)); }))
    , m_date(heroText(
          {}, [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(onHeroGradient(t, kDimAlpha)); }))
    , m_time(heroText(
          {},
          [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withWeight(700).withColor(onHeroGradient(t)); }))
    , m_field(heroText(
          {}, [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(onHeroGradient(t, kDimAlpha)); }))
    , m_fieldLine(heroFieldLine(m_field))
{
    setObjectName(QStringLiteral("scoreHero"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::lg, AppSpacing::md, AppSpacing::lg, AppSpacing::lg);
    column->setSpacing(AppSpacing::md);
    // The stretch separates the two badges: the competition is placed before it and the status
    // after it, which pushes them to opposite ends.
    m_top->addStretch(1);
    column->addLayout(m_top);
    m_teams->setSpacing(AppSpacing::sm);
    // The score column goes in first, alone; setMatch then places the home side at index 0, before
    // it, and the away side at the end, after it.
    m_teams->addWidget(centreColumn(m_score, m_date, m_time));
    column->addLayout(m_teams);
    column->addWidget(m_fieldLine);
    setMatch(match);
}

void MatchScoreHero::setMatch(const MatchGame &match)
{
    // The texts change in place; a badge or a side is built again only when it shows another
    // value, so that a new score keeps the clubs (and the keyboard focus on a logo).
    const std::optional<QString> competition = match.competition ? std::optional(match.competition->nom) : std::nullopt;
    // Absence of a competition, not an empty name, makes the match a friendly one. The builder
    // captures local values by reference, here and in the calls below, so it must run before
    // setMatch returns and must not be stored.
    m_competition.show(m_top, 0, competition, [&competition] {
        return new LabelBadge(competition.value_or(QStringLiteral("Match amical")),
                              ui::ColorRole(match_palette::accent),
                              competition ? QStringLiteral("emoji_events") : QStringLiteral("handshake"), true);
    });
    // On the first call m_top holds the competition badge and the stretch, so the count is 2 and
    // the status lands at the right end.
    m_status.show(m_top, m_top->count(), match.statut, [&match] { return new MatchStatusBadge(match.statut); });
    m_home.show(
        m_teams, 0, match.homeTeam,
        [this, &match] {
            return teamColumn(m_loader, match.homeTeam, QStringLiteral("Domicile"), m_openTeam,
                              QStringLiteral("homeTeam"));
        },
        1);
    // On the first call the home side and the score column are already there, so the count of 2
    // puts the away side last.
    m_away.show(
        m_teams, m_teams->count(), match.awayTeam,
        [this, &match] {
            return teamColumn(m_loader, match.awayTeam, QStringLiteral("Extérieur"), m_openTeam,
                              QStringLiteral("awayTeam"));
        },
        1);
    m_score->setText(match_detail::scoreText(match));
    m_date->setText(match_widgets::formatDateFr(match.dateDebut));
    m_time->setText(match_widgets::formatTimeFr(match.heureDebut));
    // The tests run from left to right, so the name is read only once the field and its name are
    // known to exist. A missing field, a missing name and an empty name are treated alike.
    const bool named = match.field && match.field->nomTerrain && !match.field->nomTerrain->isEmpty();
    m_field->setText(named ? *match.field->nomTerrain : QString());
    // Hides the whole line, since clearing the label alone would leave the stadium icon on its
    // own.
    m_fieldLine->setVisible(named);
}

void MatchScoreHero::paintEvent(QPaintEvent *)
{
    paintBrandCard(this, kScoreHeroRadius);
}

} // namespace kelza
