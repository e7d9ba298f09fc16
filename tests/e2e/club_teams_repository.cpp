#include "club_teams_repository.h"

#include "platform/json/json_reader.h"

namespace kelza::e2e {

namespace {

ClubTeam teamFromJson(const boost::json::object &record)
{
    return ClubTeam{json::readInt(record, "id"), json::readString(record, "nom")};
}

boost::json::object teamToJson(const ClubTeam &team)
{
    return {{"id", team.id}, {"nom", team.name.toStdString()}};
}

} // namespace

ClubTeamsRepository::ClubTeamsRepository(AppDatabase &db, ApiClient &api)
    : LocalFirstRepository<ClubTeam>(db, api, QStringLiteral("team"), &teamFromJson, &teamToJson,
                                     [](const ClubTeam &team) { return QString::number(team.id); })
{ }

QCoro::Task<ClubTeam> ClubTeamsRepository::create(QString name)
{
    const qint64 localId = localRecordId();
    const std::string utf8Name = name.toStdString();
    auto creating = mutate(
        QStringLiteral("/teams"), "POST", QStringLiteral("create"),
        [localId, utf8Name] {
            return boost::json::object{{"id", localId}, {"nom", utf8Name}};
        },
        std::nullopt, boost::json::value{{"nom", utf8Name}});
    co_return *(co_await creating);
}

SyncableResource ClubTeamsRepository::syncResource()
{
    SyncableResource resource;
    resource.entityType = QStringLiteral("team");
    resource.endpoint = QStringLiteral("/teams");
    return resource;
}

} // namespace kelza::e2e
