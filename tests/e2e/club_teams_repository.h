#pragma once

#include "core/database/local_first_repository.h"
#include "core/sync/syncable_resource.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace kelza::e2e {

// A team as these tests read it: its id and its name.
struct ClubTeam
{
    qint64 id = 0;
    QString name;
};

// A small local-first repository of teams, standing in for the application's own: it
// creates teams (POST "/teams") through the local-first write path and registers the
// "team" resource with the sync service.
class ClubTeamsRepository final : public LocalFirstRepository<ClubTeam>
{
public:
    ClubTeamsRepository(AppDatabase &db, ApiClient &api);

    // The server's team, or the optimistic one when the server cannot be reached.
    QCoro::Task<ClubTeam> create(QString name);

    using LocalFirstRepository<ClubTeam>::all;

    static SyncableResource syncResource();
};

} // namespace kelza::e2e
