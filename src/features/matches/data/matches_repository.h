#pragma once

#include "core/database/local_first_repository.h"
#include "core/sync/syncable_resource.h"
#include "features/matches/data/models/match_game.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace kelza {

class Clock;

// The matches of the cache (entity type "match", pulled from "/matches" by the sync
// service) and the four writes made while a match is played. None of them is queued
// when the server cannot be reached: a transport error reaches the caller as a Failure;
// an answer the match reader refuses throws json::JsonTypeError.
class MatchesRepository final : public LocalFirstRepository<MatchGame>
{
public:
    static inline const QString entityTypeName = QStringLiteral("match");

    // Both must outlive the repository; `clock` gives "now" (the system clock when none).
    MatchesRepository(AppDatabase &db, ApiClient &api, const Clock *clock = nullptr);

    // Starts and ends the match. The answer must be the match itself (not wrapped): it is
    // cached as it came under the match id. An empty answer, or one the match reader
    // refuses, throws before anything is cached.
    QCoro::Task<MatchGame> start(qint64 matchId);
    QCoro::Task<MatchGame> end(qint64 matchId);
    // Records an event of a team ("Buts Marqués" by a player at "MM:SS"), then fetches and
    // caches the match again.
    QCoro::Task<MatchGame> logEvent(qint64 matchId, QString jeu, qint64 playerId, qint64 teamId, QString temps);
    // Restores (valid) or cancels an event, then fetches and caches the match again.
    QCoro::Task<MatchGame> setEventStatus(qint64 matchId, qint64 eventId, bool valid);

    // The resource the sync service pulls for this repository.
    static SyncableResource syncResource();

    using LocalFirstRepository<MatchGame>::all;
    using LocalFirstRepository<MatchGame>::findById;
    using LocalFirstRepository<MatchGame>::watchAll;

private:
    // POST of `path` without body; the answer cached under the match id and read.
    QCoro::Task<MatchGame> postAndCache(qint64 matchId, QString path);
    // The match again from the server, cached.
    QCoro::Task<MatchGame> refetch(qint64 matchId);
};

} // namespace kelza
