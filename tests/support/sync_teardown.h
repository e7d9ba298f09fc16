#pragma once

#include "core/sync/sync_providers.h"
#include "core/sync/sync_service.h"
#include "features/auth/application/auth_providers.h"
#include "features/notifications/application/notifications_providers.h"
#include "platform/providers/provider_container.h"
#include "support/event_woken_wait.h"

#include <QTest>

namespace kelza::test {

// Waits until the sync run going on in `container`, if any, has ended: the store it
// writes to must not close under it. A run still going after the wait fails the test.
inline void waitForSyncEnd(ProviderContainer &container)
{
    if (!container.contains(syncServiceProvider))
        return;
    const std::shared_ptr<SyncService> service = container.read(syncServiceProvider);
    if (!waitWokenFor([&service] { return !service->isRunning(); }))
        QTest::qFail("a sync run was still going on at teardown", __FILE__, __LINE__);
}

// Waits until the check of the stored sign-in and the unread count the shell asked for
// have their answers: a request still going when the client goes would never end.
// Either still going after the wait fails the test.
inline void waitForShellRequests(ProviderContainer &container)
{
    if (container.contains(authNotifierProvider) &&
        !waitWokenFor([&container] { return !isAuthUnknown(container.read(authNotifierProvider)); }))
        QTest::qFail("the check of the stored sign-in was still going on at teardown", __FILE__, __LINE__);
    if (container.contains(unreadNotificationsCountProvider) &&
        !waitWokenFor([&container] { return !container.read(unreadNotificationsCountProvider).isLoading(); }))
        QTest::qFail("the unread count was still loading at teardown", __FILE__, __LINE__);
}

} // namespace kelza::test
