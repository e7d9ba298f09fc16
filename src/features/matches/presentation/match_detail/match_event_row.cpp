#include "features/matches/presentation/match_detail/match_event_row.h"

#include "core/constants/app_theme.h"
#include "features/matches/presentation/match_detail/match_detail_rules.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/match_palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kEventTileSize = AppAvatarSize::lg;
constexpr int kTileIconSize = AppIconSize::tile;
constexpr int kEventTileAlpha = 28;
constexpr int kCancelledAlpha = 20;
// On a dark card the light tint would not show: a stronger one.
constexpr int kCancelledDarkAlpha = 56;
constexpr int kSmallAvatar = AppAvatarSize::xxs;
constexpr qreal kEventTileRadius = AppRadius::sm;
// Lines of an event type: a longer text is cut.
constexpr int kEventTypeLines = 2;

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// The event's icon in its colour on a tile of that colour at alpha 28.
class GameEventTile : public QWidget
{
public:
    explicit GameEventTile(const match_detail::EventStyle &style)
        : m_color(style.color)
    {
        setFixedSize(kEventTileSize, kEventTileSize);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *icon = new ui::GlyphIcon(style.icon, kTileIconSize,
                                       [color = style.color](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
                                           return match_palette::eventOnCard(color(t), t);
                                       });
        icon->setObjectName(QStringLiteral("eventIcon"));
        layout->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRoundedFill(this, withAlpha(m_color(ui::currentTheme()), kEventTileAlpha), kEventTileRadius);
    }

private:
    QColor (*m_color)(const ui::ThemeData &theme);
};

ui::Label *smallEventText(const QString &text)
{
    return new ui::Label(text, [](const ui::ThemeData &t) { return t.textTheme.bodySmall; });
}

// The avatar (round for a player, a rounded square for a club) and the name, small.
QLayout *personLine(media::NetworkImageLoader *loader, const std::optional<QString> &picture, const QString &name,
                    bool rounded, const QString &objectName)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(AppSpacing::xxs);
    line->addWidget(new AppAvatar(loader, picture, name, kSmallAvatar, rounded));
    auto *label = smallEventText(name);
    label->setObjectName(objectName);
    line->addWidget(label);
    line->addStretch(1);
    return line;
}

// The club of the event's side, when it is one of the match's and has a name.
std::optional<MatchTeamRef> teamOf(const MatchGame &match, const GameEvent &event)
{
    std::optional<MatchTeamRef> team;
    if (event.idEquipe != 0 && event.idEquipe == match.idEquipeDomicile)
        team = match.homeTeam;
    else if (event.idEquipe != 0 && event.idEquipe == match.idEquipeExterieur)
        team = match.awayTeam;
    if (team && team->nom.isEmpty())
        team.reset();
    return team;
}

ui::Button *validityButton(bool valid)
{
    auto *button =
        new ui::Button(ui::Button::Kind::Text, valid ? QStringLiteral("Annuler") : QStringLiteral("Valider"));
    button->setObjectName(QStringLiteral("eventButton"));
    button->setColors(
        {.foreground = [valid](const ui::ThemeData &t) { return valid ? t.status.danger : t.status.success; }});
    return button;
}

} // namespace

MatchEventRow::MatchEventRow(media::NetworkImageLoader *loader, const MatchGame &match, const GameEvent &event,
                             std::function<void(bool valid)> onSetEvent, bool withTeam, QWidget *parent)
    : QWidget(parent)
    , m_valid(event.statut == 1)
{
    setObjectName(QStringLiteral("eventRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpacing::xs, AppSpacing::xs, AppSpacing::xs, AppSpacing::xs);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new GameEventTile(match_detail::eventStyle(event.jeu)), 0, Qt::AlignTop);

    auto *details = new QVBoxLayout;
    details->setSpacing(AppSpacing::xxs);
    auto *label =
        new ui::Label(event.jeu, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withWeight(700); });
    label->setObjectName(QStringLiteral("eventLabel"));
    label->setMaxLines(kEventTypeLines);
    if (!m_valid) {
        const auto strike = [label] {
            QFont font = label->font();
            font.setStrikeOut(true);
            label->setFont(font);
        };
        strike();
        onThemeChanged(label, strike);
    }
    details->addWidget(label);
    if (event.player)
        details->addLayout(
            personLine(loader, event.player->avatar, event.player->fullName(), false, QStringLiteral("eventPlayer")));
    if (const std::optional<MatchTeamRef> team = withTeam ? teamOf(match, event) : std::nullopt)
        details->addLayout(personLine(loader, team->logo, team->nom, true, QStringLiteral("eventTeam")));
    row->addLayout(details, 1);

    auto *time = new ui::Label(event.temps + QLatin1Char('\''),
                               [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withWeight(600); });
    time->setObjectName(QStringLiteral("eventTime"));
    // The column of a clock up to 999 minutes: a longer text is cut.
    time->setElided(true);
    time->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto fitClock = [time] {
        time->setFixedWidth(time->fontMetrics().horizontalAdvance(QStringLiteral("000:00'")));
    };
    fitClock();
    onThemeChanged(time, fitClock);
    row->addWidget(time, 0, Qt::AlignVCenter);
    if (onSetEvent) {
        auto *button = validityButton(m_valid);
        connect(button, &QPushButton::clicked, this, [onSetEvent, valid = m_valid] { onSetEvent(!valid); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
}

void MatchEventRow::paintEvent(QPaintEvent *)
{
    if (m_valid)
        return;
    const ui::ThemeData &theme = ui::currentTheme();
    const int alpha = theme.brightness == ui::Brightness::Dark ? kCancelledDarkAlpha : kCancelledAlpha;
    paintRoundedFill(this, withAlpha(theme.status.danger, alpha), kEventTileRadius);
}

} // namespace kelza
