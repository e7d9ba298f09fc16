/*
 * Holds the rules on match events, the clock and the score that the match endpoints build on.
 * Events live inside the match record, while the clock has a record of its own under the match's
 * id; without one, it is worked out from the events. Scores are not kept as running totals but
 * counted anew from the valid events, so cancelling an event needs no correction elsewhere. Clock
 * texts are read in two ways: leniently for what is already stored, strictly for new input.
 */
#include "matches.h"

#include "json_fields.h"
#include "users.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace kelza::devserver::matches {

namespace {

// The match events after which play is on. The kick-off is listed both with and without its
// accent, because contains compares the text exactly.
const QStringList runningEvents = {QStringLiteral("Debut de match"), startEvent, resumeEvent};

} // namespace

// A time that clockSeconds cannot read counts as 0, so such an event moves to the front rather
// than being dropped.
QJsonArray inClockOrder(const QJsonArray &events)
{
    QList<QJsonObject> list;
    for (const QJsonValue &event : events)
        list.append(event.toObject());
    std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return clockSeconds(a.value(QStringLiteral("temps")).toString()) <
            clockSeconds(b.value(QStringLiteral("temps")).toString());
    });
    QJsonArray ordered;
    for (const QJsonObject &event : std::as_const(list))
        ordered.append(event);
    return ordered;
}

QList<QJsonObject> validEvents(const QJsonObject &match)
{
    QList<QJsonObject> events;
    for (const QJsonValue &value : match.value(QStringLiteral("game_events")).toArray()) {
        const QJsonObject event = value.toObject();
        // The default of 1 applies when statut is missing or is not a number, so only a number
        // other than 1 excludes an event.
        if (event.value(QStringLiteral("statut")).toInt(1) == 1)
            events.append(event);
    }
    return events;
}

bool mayRun(const QJsonObject &match, const QJsonObject &user)
{
    const qint64 userId = intOf(user, QStringLiteral("id"));
    const qint64 announcer = intOf(match, QStringLiteral("id_annonciateur_public"));
    // The test against 0 matters when the match has no announcer: without it, a user whose id
    // reads as 0 would pass.
    return intOf(match, QStringLiteral("id_utilisateur")) == userId || (announcer != 0 && announcer == userId) ||
        users::isAdmin(user);
}

qint64 Clock::secondsAt(const QDateTime &now) const
{
    // With 600 seconds counted and running since 10:00:00, the clock gives 630 at 10:00:30. A now
    // earlier than the start adds 0, so the clock cannot fall below what was already counted.
    return seconds + (running() ? std::max<qint64>(0, runningSince.secsTo(now)) : 0);
}

Clock clockOf(const ServerContext &context, const QJsonObject &match)
{
    // The stored clock wins over the events. A null running_since becomes an empty text, then an
    // invalid date, which is how Clock says it is stopped.
    if (const auto stored = context.store.find(clocksTable, intOf(match, QStringLiteral("id")))) {
        return {intOf(*stored, QStringLiteral("seconds")),
                QDateTime::fromString(stored->value(QStringLiteral("running_since")).toString(), Qt::ISODateWithMs)};
    }
    const QList<QJsonObject> events = validEvents(match);
    Clock clock;
    // Uses the last event in array order, which need not be the one with the highest time.
    if (!events.isEmpty())
        clock.seconds = clockSeconds(events.constLast().value(QStringLiteral("temps")).toString());
    QString lastMatchEvent;
    // Only events with team id 0 start or stop play, so a corner after a pause must not hide that
    // pause.
    for (const QJsonObject &event : events) {
        if (intOf(event, QStringLiteral("id_equipe")) == 0)
            lastMatchEvent = event.value(QStringLiteral("jeu")).toString();
    }
    // Starting from now means the time since the last event is not counted: with a last event at
    // 12:30 the clock reads 750 seconds. Nothing is stored here, so it starts from there again at
    // each call until storeClock has been used.
    if (match.value(QStringLiteral("statut")).toInt() == 1 && runningEvents.contains(lastMatchEvent))
        clock.runningSince = context.now();
    return clock;
}

void storeClock(ServerContext &context, qint64 matchId, const Clock &clock)
{
    const QJsonObject record{
        {QStringLiteral("id"), matchId},
        {QStringLiteral("seconds"), clock.seconds},
        {QStringLiteral("running_since"),
         clock.running() ? QJsonValue(ServerContext::timestamp(clock.runningSince)) : QJsonValue(QJsonValue::Null)}};
    // A match has one clock at most: its record is replaced, and inserted only when there was none
    // to replace.
    if (!context.store.replace(clocksTable, record))
        context.store.insert(clocksTable, record);
}

// Minutes are not turned into hours: 2730 gives "45:30" and 7505 gives "125:05".
QString clockText(qint64 seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

qint64 clockSeconds(const QString &text)
{
    // Splitting an empty text still yields one empty part, so reading the first part is always
    // possible; it then counts as 0.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return 0;
    const qint64 minutes = parts.at(0).toLongLong();
    const qint64 seconds = parts.size() == 2 ? parts.at(1).toLongLong() : 0;
    // Out of range gives 0 rather than the nearest valid time: "45:75" and "1000:00" both give 0.
    if (minutes < 0 || minutes > maxClockMinutes || seconds < 0 || seconds >= 60)
        return 0;
    return minutes * 60 + seconds;
}

std::optional<qint64> readEventClock(const QString &text)
{
    // At most three digits of minutes means 999 at most, the same limit as maxClockMinutes; change
    // both together, or clockSeconds would read an accepted time as 0.
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,3}):([0-5][0-9])$"));
    const QRegularExpressionMatch read = shape.match(text);
    // No value, instead of 0, lets the caller tell a refused text from a genuine "00:00".
    if (!read.hasMatch())
        return std::nullopt;
    return read.captured(1).toLongLong() * 60 + read.captured(2).toLongLong();
}

bool isTeamEventType(const QString &type)
{
    // Kick-off, pause, resume and end are not in this list, so they cannot be entered as team
    // events. The spellings are shared with scoreRows and the rankings, which compare them
    // exactly.
    static const QSet<QString> types = {
        QStringLiteral("Buts Marqués"),
        QStringLiteral("Passes Décisives"),
        QStringLiteral("Tirs Cadrés"),
        QStringLiteral("Tirs non Cadrés"),
        QStringLiteral("Tirs au But"),
        QStringLiteral("Coups Francs"),
        QStringLiteral("Corners"),
        QStringLiteral("Cartons Jaunes"),
        QStringLiteral("Cartons Rouges"),
        QStringLiteral("Fautes Comises"),
        QStringLiteral("Passes Réussies"),
        QStringLiteral("Passes Longues Réussies"),
        QStringLiteral("Passes Courtes Réussies"),
        QStringLiteral("Centres Réussis"),
        QStringLiteral("Centres Ratés"),
        QStringLiteral("Interceptions"),
        QStringLiteral("Tacles Réussis"),
        QStringLiteral("Tacles Ratés"),
        QStringLiteral("Duel Gagné"),
        QStringLiteral("Duel Perdu"),
    };
    return types.contains(type);
}

// Cancelled events count too, so their ids are not given out again; without any event the first id
// is 1. The id is not reserved: save the event before asking for another, or both get the same
// one.
qint64 nextEventId(const RecordStore &store)
{
    qint64 highest = 0;
    for (const QJsonObject &match : store.all(table)) {
        for (const QJsonValue &event : match.value(QStringLiteral("game_events")).toArray())
            highest = std::max(highest, intOf(event.toObject(), QStringLiteral("id")));
    }
    return highest + 1;
}

// Team id 0 marks the event as the match's own: clockOf looks for it, and the per-team counts pass
// it by.
QJsonObject matchEvent(qint64 eventId, qint64 matchId, const QString &type, const QString &temps)
{
    return {{QStringLiteral("id"), eventId},  {QStringLiteral("id_match"), matchId},
            {QStringLiteral("id_equipe"), 0}, {QStringLiteral("id_utilisateur"), 0},
            {QStringLiteral("jeu"), type},    {QStringLiteral("temps"), temps},
            {QStringLiteral("statut"), 1},    {QStringLiteral("player"), QJsonValue::Null}};
}

QJsonArray scoreRows(const QJsonObject &match)
{
    const qint64 matchId = intOf(match, QStringLiteral("id"));
    const qint64 home = intOf(match, QStringLiteral("id_equipe_domicile"));
    const qint64 away = intOf(match, QStringLiteral("id_equipe_exterieur"));
    const QList<QJsonObject> events = validEvents(match);
    // Counts on each call over the same list of valid events, so a cancelled goal is missing from
    // both teams' figures at once.
    auto count = [&events](qint64 teamId, const QString &type) {
        return std::count_if(events.cbegin(), events.cend(), [&](const QJsonObject &event) {
            return intOf(event, QStringLiteral("id_equipe")) == teamId &&
                event.value(QStringLiteral("jeu")).toString() == type;
        });
    };
    const bool finished = match.value(QStringLiteral("statut")).toInt() == 3;
    // One side's row; the goals conceded are the other side's goals, so calling it with the teams
    // swapped gives the mirrored row. The result stays null until the match has statut 3.
    auto row = [&](qint64 teamId, qint64 other, qint64 rowId) {
        const qint64 scored = count(teamId, QStringLiteral("Buts Marqués"));
        const qint64 conceded = count(other, QStringLiteral("Buts Marqués"));
        const QString result = scored > conceded ? QStringLiteral("Victoire")
            : scored < conceded                  ? QStringLiteral("Défaite")
                                                 : QStringLiteral("Match nul");
        return QJsonObject{{QStringLiteral("id"), rowId},
                           {QStringLiteral("id_equipe"), teamId},
                           {QStringLiteral("buts"), scored},
                           {QStringLiteral("buts_encaisses"), conceded},
                           {QStringLiteral("tires_cadres"), count(teamId, QStringLiteral("Tirs Cadrés"))},
                           {QStringLiteral("tires_non_cadres"), count(teamId, QStringLiteral("Tirs non Cadrés"))},
                           {QStringLiteral("tires_au_buts"), count(teamId, QStringLiteral("Tirs au But"))},
                           {QStringLiteral("coups_francs"), count(teamId, QStringLiteral("Coups Francs"))},
                           {QStringLiteral("corners"), count(teamId, QStringLiteral("Corners"))},
                           {QStringLiteral("cartons_jaunes"), count(teamId, QStringLiteral("Cartons Jaunes"))},
                           {QStringLiteral("cartons_rouges"), count(teamId, QStringLiteral("Cartons Rouges"))},
                           {QStringLiteral("resultat"), finished ? QJsonValue(result) : QJsonValue(QJsonValue::Null)}};
    };
    // Ids derived from the match's id stay the same each time the rows are rebuilt and do not
    // clash between matches: match 12 has rows 121 and 122.
    return {row(home, away, matchId * 10 + 1), row(away, home, matchId * 10 + 2)};
}

// A copy of a few fields, taken when it is called; it does not follow later changes to the team
// record.
QJsonObject teamRef(const QJsonObject &team)
{
    return {{QStringLiteral("id"), team.value(QStringLiteral("id"))},
            {QStringLiteral("nom"), team.value(QStringLiteral("nom"))},
            {QStringLiteral("logo"), team.value(QStringLiteral("logo"))},
            {QStringLiteral("lieu"), team.value(QStringLiteral("lieu"))}};
}

} // namespace kelza::devserver::matches
