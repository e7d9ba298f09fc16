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
// the last). A page is written in transactions of at most 500 records, the next ones
// being prepared, and the next page fetched, meanwhile (one page ahead at most); the
// watermark (the latest change time seen) moves with the last transaction of the last
// page only, so records never written are asked for again by the next pull.
class ResourcePull
{
public:
    ResourcePull(AppDatabase &db, ApiClient &api, const Clock &clock);

    // Throws the error that stopped the pull; pages already written stay written.
    QCoro::Task<> run(SyncableResource resource);

private:
    QCoro::Task<ApiResponse<boost::json::object>> fetch(const SyncableResource &resource,
                                                        std::optional<QDateTime> since, std::optional<qint64> page);
    // Waits for the write going on, if any, passing its error on.
    static QCoro::Task<> settle(std::optional<QCoro::Task<>> &writing);
    // Waits for the fetch going on, if any, dropping its answer or error.
    static QCoro::Task<> abandon(std::optional<QCoro::Task<ApiResponse<boost::json::object>>> &fetching);

    AppDatabase &m_db;
    ApiClient &m_api;
    const Clock &m_clock;
};

} // namespace kelza
