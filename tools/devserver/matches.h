#pragma once

#include "server_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What the match endpoints share: the tables, who may run a match, its events, its clock
// and its score rows.
namespace kelza::devserver::matches {

inline const QString table = QStringLiteral("matches");
inline const QString clocksTable = QStringLiteral("match_clocks");
inline const QString selectionsTable = QStringLiteral("selections");

// The event types of the match itself (id_equipe 0) the server records.
inline const QString startEvent = QStringLiteral("Début de match");
inline const QString pauseEvent = QStringLiteral("Pause");
inline const QString resumeEvent = QStringLiteral("Reprise de match");
inline const QString endEvent = QStringLiteral("Fin de match");

// Its creator, its public announcer, or an administrator.
bool mayRun(const QJsonObject &match, const QJsonObject &user);

// The match clock: the seconds counted, and since when it runs (invalid when stopped).
struct Clock
{
    qint64 seconds = 0;
    QDateTime runningSince;

    bool running() const { return runningSince.isValid(); }
    qint64 secondsAt(const QDateTime &now) const;
};

// The match's clock as kept by the server; for a match without one, the time of its last
// valid event, running when its last valid match event starts or resumes play (counted
// from `now`).
Clock clockOf(const ServerContext &context, const QJsonObject &match);
void storeClock(ServerContext &context, qint64 matchId, const Clock &clock);

// The longest clock a match event may carry, in minutes.
inline constexpr qint64 maxClockMinutes = 999;

// "MM:SS", the minutes padded to two digits at least.
QString clockText(qint64 seconds);
// "45:30" gives 2730, "45" 2700; what does not read, or is negative or beyond the longest
// clock, gives 0.
qint64 clockSeconds(const QString &text);
// The seconds of a clock an event may carry: one to three digits of minutes, a colon and
// two digits of seconds under 60 ("07:30", "120:05"); none for anything else.
std::optional<qint64> readEventClock(const QString &text);

// Whether a team's event of this type is one the server records and counts: the team
// events ("Buts Marqués"…) and the game statistics ("Fautes Comises"…).
bool isTeamEventType(const QString &type);

// The next free id of a match event, across every match.
qint64 nextEventId(const RecordStore &store);
// An event of the match itself at the given clock.
QJsonObject matchEvent(qint64 eventId, qint64 matchId, const QString &type, const QString &temps);

// The events in the order of their clock time; events of the same time keep their order.
QJsonArray inClockOrder(const QJsonArray &events);

// The match's events that count (statut 1; an event without one counts), in their order.
QList<QJsonObject> validEvents(const QJsonObject &match);

// The two score rows of the match computed from its valid events.
QJsonArray scoreRows(const QJsonObject &match);

// The team summary a match carries: id, nom, logo, lieu.
QJsonObject teamRef(const QJsonObject &team);

} // namespace kelza::devserver::matches
