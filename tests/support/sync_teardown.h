#pragma once

#include "core/sync/sync_providers.h"
#include "platform/providers/provider_container.h"

#include <QTest>

namespace kelza::test {

// Waits until the sync run going on in `container`, if any, has ended: the store it
// writes to must not close under it. A run still going after the wait fails the test.
inline void waitForSyncEnd(ProviderContainer &container)
{
    if (!container.contains(syncServiceProvider))
        return;
    const std::shared_ptr<SyncService> service = container.read(syncServiceProvider);
    if (!QTest::qWaitFor([&service] { return !service->isRunning(); }))
        QTest::qFail("a sync run was still going on at teardown", __FILE__, __LINE__);
}

} // namespace kelza::test
