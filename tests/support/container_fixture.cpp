/*
 * Replaces the network monitor, database and API client in the container with test versions,
 * before anything reads them.
 */
#include "support/container_fixture.h"

#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "platform/system/reachability_monitor_provider.h"
#include "support/fake_reachability.h"
#include "support/loopback_api_client.h"

#include <memory>

namespace kelza::test {

ContainerFixture::ContainerFixture()
{
    container.overrideWith(reachabilityMonitorProvider,
                           std::shared_ptr<ReachabilityMonitor>(std::make_shared<FakeReachability>()));
    // The path is worked out now and captured by value, so the callback does not refer back to the
    // fixture.
    container.overrideWith(
        appDatabaseProvider,
        std::make_shared<AppDatabase>([path = folder.filePath(QStringLiteral("db.sqlite"))] { return path; }));
    container.overrideWith(apiClientProvider, loopbackApiClient(server));
}

} // namespace kelza::test
