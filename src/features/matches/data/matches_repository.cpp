/*
 * Keeps matches in the local database and sends the writes made during play. start() and end()
 * cache the match that the server answers with, through postAndCache. logEvent() and
 * setEventStatus() ignore the answer to their write and load the match again through refetch. In
 * both cases the server is asked first, so a failed request leaves the cached copy as it was.
 */
#include "features/matches/data/matches_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/failure_conversion.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"

#include <utility>

namespace kelza {

// Gives the base class what it needs to handle matches: the reader, the writer and the cache key.
// The key is the id in decimal text, the same form postAndCache uses, so both address the same
// row.
MatchesRepository::MatchesRepository(AppDatabase &db, ApiClient &api, const Clock *clock)
    : LocalFirstRepository(
          db, api, entityTypeName, &MatchGame::fromJson, [](const MatchGame &match) { return match.toJson(); },
          [](const MatchGame &match) { return QString::number(match.id); }, clock)
{ }

QCoro::Task<MatchGame> MatchesRepository::start(qint64 matchId)
{
    auto starting = postAndCache(matchId, ApiConstants::matchStart(matchId));
    co_return co_await starting;
}

QCoro::Task<MatchGame> MatchesRepository::end(qint64 matchId)
{
    auto ending = postAndCache(matchId, ApiConstants::matchEnd(matchId));
    co_return co_await ending;
}

// Two requests in a fixed order: the event is posted, and only when that succeeds is the match
// fetched. If the second request fails, the caller gets an error although the event has already
// been recorded.
QCoro::Task<MatchGame> MatchesRepository::logEvent(qint64 matchId, QString jeu, qint64 playerId, qint64 teamId,
                                                   QString temps)
{
    const boost::json::object event{{"id_utilisateur", playerId},
                                    {"id_equipe", teamId},
                                    {"jeu", json::toJsonString(jeu)},
                                    {"temps", json::toJsonString(temps)}};
    auto recording =
        transportErrorsAsFailures(api().post<boost::json::value>(ApiConstants::matchEvents(matchId), event));
    co_await recording;
    auto fetching = refetch(matchId);
    co_return co_await fetching;
}

QCoro::Task<MatchGame> MatchesRepository::setEventStatus(qint64 matchId, qint64 eventId, bool valid)
{
    // 1 is the value MatchGame::validEvents keeps; an event set to 0 no longer counts there.
    const boost::json::object status{{"statut", valid ? 1 : 0}};
    auto changing = transportErrorsAsFailures(
        api().put<boost::json::value>(ApiConstants::matchEventById(matchId, eventId), status));
    co_await changing;
    // Fetched after the change is confirmed, so the cached match can reflect the event's new
    // status.
    auto fetching = refetch(matchId);
    co_return co_await fetching;
}

SyncableResource MatchesRepository::syncResource()
{
    SyncableResource resource;
    // The same entity type as in the constructor, so pulled matches and those cached here belong
    // to the same set.
    resource.entityType = entityTypeName;
    resource.endpoint = QStringLiteral("/matches");
    resource.label = QStringLiteral("Matchs");
    resource.idKey = QStringLiteral("id");
    resource.updatedAtKey = QStringLiteral("updated_at");
    resource.parsePage = &SyncableResource::laravelPage;
    return resource;
}

QCoro::Task<MatchGame> MatchesRepository::postAndCache(qint64 matchId, QString path)
{
    auto posting = transportErrorsAsFailures(api().post<boost::json::value>(std::move(path)));
    const ApiResponse<boost::json::value> answer = co_await posting;
    // No body, a body that is no object or one the match reader refuses throws here, before
    // anything is cached: the cached copy is never replaced by one that cannot be read.
    const boost::json::value body = answer.data.value_or(boost::json::value());
    // Read before the write below; this order is what keeps a refused answer out of the cache.
    const MatchGame match = MatchGame::fromJson(json::objectValue(body));
    // Stores the body itself and not match.toJson(), so keys that MatchGame does not read are
    // kept. The row is keyed by the requested id, not by the one in the answer.
    auto writing = db().upsertEntity(entityType(), QString::number(matchId), json::serializeJson(body), now());
    co_await writing;
    co_return match;
}

// Shared last step of logEvent() and setEventStatus(): what they return is the match just fetched.
QCoro::Task<MatchGame> MatchesRepository::refetch(qint64 matchId)
{
    auto fetching = transportErrorsAsFailures(fetchAndCache(ApiConstants::matchById(matchId)));
    co_return co_await fetching;
}

} // namespace kelza
