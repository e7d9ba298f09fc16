#pragma once

#include "http_message.h"
#include "server_context.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the competition endpoints share: the tables, who may manage a competition, its
// matches and the figures computed from them (standings, statistics, leaderboard).
namespace kelza::devserver::competitions {

inline const QString table = QStringLiteral("competitions");
// The users linked to a competition (its officials): id_competition, id_utilisateur.
inline const QString participantsTable = QStringLiteral("competition_participants");
// The players a registered team selected: id_competition, id_equipe, id_utilisateur.
inline const QString selectionsTable = QStringLiteral("competition_selections");

// The posts of the people who can be linked to a competition, in the order offered.
inline const QStringList officialPosts = {
    QStringLiteral("Arbitre"),
    QStringLiteral("Commentateur"),
    QStringLiteral("Chronométreur"),
    QStringLiteral("Annonceur Public"),
    QStringLiteral("Opérateur de Caméra"),
    QStringLiteral("Coordinateur des Médias"),
};

// The answer to a call naming no competition.
HttpResponse notFound();

// Its organiser or an administrator.
bool mayManage(const QJsonObject &competition, const QJsonObject &user);

// The ids of the registered teams, in registration order.
QList<qint64> teamIds(const QJsonObject &competition);

// The competition's matches by date and time, then id.
QList<QJsonObject> matchesOf(const RecordStore &store, qint64 competitionId);

// Why the competition cannot take the team, or none: it is cancelled or finished, the team's
// players hold posts of other categories than the competition's only, or are all of the other
// gender. A competition, or a team, without category or gender is not refused on it.
std::optional<QString> teamRefusal(const RecordStore &store, const QJsonObject &competition, const QJsonObject &team);

// Whether the team plays one of the competition's matches.
bool playsIn(const RecordStore &store, qint64 competitionId, qint64 teamId);

// Writes the match counts and the change time into the stored competition.
void touch(ServerContext &context, QJsonObject competition);

// One standings row per registered team, from its finished matches: 3 points a win, 1 a
// draw; ordered by points, goal difference, goals for, then name.
QJsonArray standings(const RecordStore &store, const QJsonObject &competition);

// The competition page: the competition, "statistiques", "progression" (finished
// matches in percent), "classement", "matchs", "terrains", "participants", "joueurs" (the
// leaderboard) and "followers".
QJsonObject overview(const ServerContext &context, const QJsonObject &competition);
// The competition as it is answered: its owner as the account is now.
QJsonObject shown(const RecordStore &store, const QJsonObject &competition);

// The user's first post among officialPosts; null without one.
QJsonValue officialPost(const RecordStore &store, qint64 userId);
// Whole years since the user's birth date; null without one.
QJsonValue age(const QJsonObject &user, const QDate &today);

} // namespace kelza::devserver::competitions
