#pragma once

#include "core/network/api_client.h"
#include "core/sync/syncable_resource.h"

#include <QDateTime>

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

#include <optional>

namespace kelza {

class AppDatabase;
class Clock;

// Pulls one resource into the cache: the records changed since its watermark, page
// after page while the answer says more pages follow ("current_page" below
// "last_page"; an answer without them, or with another page than the one asked for, is
// the last). Each page is written in one transaction, the next page being fetched and
// prepared meanwhile (one page ahead at most); the watermark (the latest change time
// seen) moves with the last page only, so records of a page never read are asked for
// again by the next pull.
class ResourcePull
{
public:
    ResourcePull(AppDatabase &db, ApiClient &api, const Clock &clock);

    // Throws the error that stopped the pull; pages already written stay written.
    QCoro::Task<> run(SyncableResource resource);

private:
    QCoro::Task<ApiResponse<boost::json::object>> fetch(const SyncableResource &resource,
                                                        std::optional<QDateTime> since, std::optional<qint64> page);

    AppDatabase &m_db;
    ApiClient &m_api;
    const Clock &m_clock;
};

} // namespace kelza
