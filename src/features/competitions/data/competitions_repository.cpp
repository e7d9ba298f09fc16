#include "features/competitions/data/competitions_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/failure_conversion.h"

#include <optional>

namespace kelza {

CompetitionsRepository::CompetitionsRepository(AppDatabase &db, ApiClient &api, const Clock *clock)
    : LocalFirstRepository(
          db, api, entityTypeName, &Competition::fromJson,
          [](const Competition &competition) { return competition.toJson(); },
          [](const Competition &competition) { return QString::number(competition.id); }, clock)
{ }

QCoro::Task<Competition> CompetitionsRepository::fetchDetail(qint64 id)
{
    auto fetching = fetchAndCache(ApiConstants::competitionById(id));
    co_return co_await fetching;
}

QCoro::Task<> CompetitionsRepository::deleteCompetition(qint64 id)
{
    // The local-first write queues the deletion when the server cannot be reached and
    // throws the transport error of a refusal, which the caller sees as its Failure.
    auto deleting = transportErrorsAsFailures(mutate(
        ApiConstants::competitionById(id), "DELETE", QStringLiteral("delete"), [] { return boost::json::object(); },
        QString::number(id), std::nullopt));
    co_await deleting;
}

SyncableResource CompetitionsRepository::syncResource()
{
    SyncableResource resource;
    resource.entityType = entityTypeName;
    resource.endpoint = QStringLiteral("/competitions");
    resource.label = QStringLiteral("Compétitions");
    resource.idKey = QStringLiteral("id");
    resource.updatedAtKey = QStringLiteral("updated_at");
    resource.parsePage = &SyncableResource::laravelPage;
    return resource;
}

} // namespace kelza
