#pragma once

#include "features/matches/data/models/match_game.h"
#include "features/matches/data/models/match_overview.h"
#include "platform/ui/theme_data.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What the match page shows, decided apart from its widgets: who sees which button, the
// score, the statistics lines, the events' colours and icons, the rankings' leaders and a
// team's selection after a toggle.
namespace kelza::match_detail {

// The signed-in user as the page sees it; no id for a visitor.
struct Viewer
{
    std::optional<qint64> userId;
    bool isAdmin = false;

    // The user's id, or -1, which matches no record.
    qint64 uid() const { return userId.value_or(-1); }
    bool signedIn() const { return userId.has_value(); }
};

// Whether the viewer runs the match: its creator, its public announcer or an administrator.
bool canAnnounce(const MatchGame &match, const Viewer &viewer);

// The buttons of the action bar.
struct ActionButtons
{
    // Following the match: any signed-in user.
    bool follow = false;
    // "Annoncer ce match": whoever runs the match, unless it is finished.
    bool announce = false;
    // "Médiater ce match": whoever runs the match, whatever its status.
    bool media = false;
    // "Modifier": the match's creator only, while it is to come.
    bool edit = false;

    bool operator==(const ActionButtons &) const = default;
};
ActionButtons actionButtons(const MatchGame &match, const Viewer &viewer);

// "VS" while the match is to come, else the goals "2 - 1".
QString scoreText(const MatchGame &match);

// One line of the statistics card: the home and away values of a label.
struct StatLine
{
    QString label;
    double home = 0;
    double away = 0;
    // The values are percentages.
    bool percent = false;

    bool operator==(const StatLine &) const = default;
};
// The statistics lines in their order, from the event counts of each side (a label the
// server leaves out counts 0), the goals and the possession.
QList<StatLine> statLines(const MatchOverview &overview);

// The names that are given, joined by " et " ("A et B", "A", "").
QString joinedNames(const std::optional<QString> &first, const std::optional<QString> &second);

// The colour and icon of an event label, by exact comparison; another label gets the
// secondary text colour and a lightning bolt. The colour is read from the theme it paints in.
struct EventStyle
{
    QColor (*color)(const ui::ThemeData &theme) = nullptr;
    QString icon;
};
EventStyle eventStyle(const QString &label);

// The line under a selected player: the post and the age ("Gardien de But | 19 ans"),
// those given.
QString playerSubtitle(const SelectedPlayer &player);

// The selection with the player's row carrying `statut`, every other row and field kept.
QList<SelectedPlayer> withStatut(QList<SelectedPlayer> players, qint64 playerId, qint64 statut);

} // namespace kelza::match_detail
