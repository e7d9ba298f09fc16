#pragma once

#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "support/loopback_server.h"
#include "support/recorded_request.h"
#include "support/test_environment.h"
#include "support/virtual_clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kelza::test {

// What a repository over the local store and the server stands on in a test: a folder of its
// own holding the local database, the loopback server behind the API client (or, unreachable,
// a refused port) and a virtual clock at `now`. A test's fixture derives from it
// and builds its repository over `database`, `*api` and `&clock`.
struct RepositoryFixture
{
    // 2025-12-14 08:13:20.123 UTC.
    static inline const QDateTime kRepositoryNow = QDateTime::fromMSecsSinceEpoch(1765700000123, Qt::UTC);

    explicit RepositoryFixture(bool reachable = true, const QDateTime &now = kRepositoryNow);

    // Stores `record` in the local store as the entity `key` of `type`, updated an hour ago.
    void cache(const QString &type, const QString &key, const QByteArray &record);
    // The entity `key` of `type` in the local store, if any.
    std::optional<CachedEntity> cached(const QString &type, const QString &key);
    // The requests the server got for `path` under the API root ("/teams/12"), oldest first.
    QList<RecordedRequest> requestsTo(const QString &path) const;

    TemporaryFolder folder;
    AppDatabase database;
    LoopbackServer server;
    VirtualClock clock;
    std::shared_ptr<ApiClient> api;
};

} // namespace kelza::test
