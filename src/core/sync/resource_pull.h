#pragma once

#include "core/sync/syncable_resource.h"

#include <QCoro/QCoroTask>

namespace kelza {

class ApiClient;
class AppDatabase;
class Clock;

// Pulls one resource into the cache: the records changed since its watermark, page
// after page while the answer says more pages follow ("current_page" below
// "last_page"; an answer without them is the only page). Each page is written in one
// transaction; the watermark (the latest change time seen) moves with the last page
// only, so records of a page never read are asked for again by the next pull.
class ResourcePull
{
public:
    ResourcePull(AppDatabase &db, ApiClient &api, const Clock &clock);

    // Throws the error that stopped the pull; pages already written stay written.
    QCoro::Task<> run(SyncableResource resource);

private:
    AppDatabase &m_db;
    ApiClient &m_api;
    const Clock &m_clock;
};

} // namespace kelza
