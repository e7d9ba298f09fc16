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
constexpr int kDimAlpha = 178;
constexpr int kBorderAlpha = 90;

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
    TeamLogo(media::NetworkImageLoader *loader, const std::optional<MatchTeamRef> &team, const QString &name)
    {
        setObjectName(QStringLiteral("teamLogo"));
        setAccessibleName(name);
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
    void paintEvent(QPaintEvent *) override { }
};

// A side: the logo over the name (bold, white, centred, at most two lines).
QWidget *teamColumn(media::NetworkImageLoader *loader, const std::optional<MatchTeamRef> &team, const QString &fallback,
                    const std::function<void(qint64)> &openTeam, const QString &objectName)
{
    const QString name = team ? team->nom : fallback;
    auto *column = new QWidget;
    column->setObjectName(objectName);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xs);
    auto *logo = new TeamLogo(loader, team, name);
    if (team)
        QObject::connect(logo, &QAbstractButton::clicked, column, [openTeam, id = team->id] { openTeam(id); });
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    auto *label = heroText(name, [](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withWeight(700).withColor(onHeroGradient(t));
    });
    label->setObjectName(QStringLiteral("teamName"));
    label->setMaxLines(2);
    layout->addWidget(label);
    layout->addStretch(1);
    return column;
}

QWidget *centreColumn(const MatchGame &match)
{
    auto *centre = new QWidget;
    centre->setFixedWidth(kHeroCentreWidth);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xxs);
    auto *score = heroText(match_detail::scoreText(match), [](const ui::ThemeData &t) {
        return t.textTheme.displaySmall.withWeight(800).withColor(onHeroGradient(t));
    });
    score->setObjectName(QStringLiteral("score"));
    layout->addWidget(score);
    auto *date = heroText(match_widgets::formatDateFr(match.dateDebut), [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(onHeroGradient(t, kDimAlpha));
    });
    date->setObjectName(QStringLiteral("date"));
    layout->addWidget(date);
    auto *time = heroText(match_widgets::formatTimeFr(match.heureDebut), [](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withWeight(700).withColor(onHeroGradient(t));
    });
    time->setObjectName(QStringLiteral("time"));
    layout->addWidget(time);
    layout->addStretch(1);
    return centre;
}

QLayout *heroFieldLine(const QString &name)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(AppSpacing::xs);
    line->addStretch(1);
    line->addWidget(new ui::GlyphIcon(
        QStringLiteral("stadium"), kHeroIconSize,
        [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return onHeroGradient(t, kDimAlpha); }));
    auto *label = heroText(
        name, [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(onHeroGradient(t, kDimAlpha)); });
    label->setObjectName(QStringLiteral("field"));
    line->addWidget(label);
    line->addStretch(1);
    return line;
}

} // namespace

MatchScoreHero::MatchScoreHero(media::NetworkImageLoader *loader, const MatchGame &match,
                               std::function<void(qint64)> openTeam, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scoreHero"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::lg, AppSpacing::md, AppSpacing::lg, AppSpacing::lg);
    column->setSpacing(AppSpacing::md);

    auto *top = new QHBoxLayout;
    const bool friendly = !match.competition;
    top->addWidget(new LabelBadge(friendly ? QStringLiteral("Match amical") : match.competition->nom,
                                  ui::ColorRole(match_palette::accent),
                                  friendly ? QStringLiteral("handshake") : QStringLiteral("emoji_events"), true));
    top->addStretch(1);
    top->addWidget(new MatchStatusBadge(match.statut));
    column->addLayout(top);

    auto *teams = new QHBoxLayout;
    teams->setSpacing(AppSpacing::sm);
    teams->addWidget(
        teamColumn(loader, match.homeTeam, QStringLiteral("Domicile"), openTeam, QStringLiteral("homeTeam")), 1);
    teams->addWidget(centreColumn(match));
    teams->addWidget(
        teamColumn(loader, match.awayTeam, QStringLiteral("Extérieur"), openTeam, QStringLiteral("awayTeam")), 1);
    column->addLayout(teams);

    if (match.field && match.field->nomTerrain && !match.field->nomTerrain->isEmpty())
        column->addLayout(heroFieldLine(*match.field->nomTerrain));
}

void MatchScoreHero::paintEvent(QPaintEvent *)
{
    paintBrandCard(this, kScoreHeroRadius);
}

} // namespace kelza
