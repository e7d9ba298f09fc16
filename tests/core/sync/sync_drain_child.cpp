// The child process of the outbox crash tests: runs one sync (outbox drain, no
// resources) against the server given, over the store file given, signed in with the
// token given ("jeton" when none), and prints the final status.
// Usage: sync_drain_child <database file> <API base address> [<token>]

#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/sync/sync_service.h"
#include "platform/system/sleeper.h"
#include "support/fake_reachability.h"
#include "support/in_memory_credential_store.h"
#include "support/task_runner.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
#include <memory>

using namespace kelza;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3 && arguments.size() != 4)
        return 2;

    auto credentials = std::make_shared<test::InMemoryCredentialStore>();
    credentials->setEntry(QStringLiteral("access_token"),
                          arguments.size() == 4 ? arguments.at(3) : QStringLiteral("jeton"));
    auto sleeper = std::make_shared<TimerSleeper>();
    ApiClient api(credentials, sleeper, ApiClientOptions{arguments.at(2)});
    AppDatabase db([path = arguments.at(1)] { return path; });
    test::FakeReachability reachability;
    SyncService service(db, api, reachability);

    SyncStatus last = SyncStatus::syncing;
    const Subscription watching = service.statusStream().listen([&](const SyncStatus &status) { last = status; });
    test::awaitTask(service.syncNow());
    std::puts(last == SyncStatus::idle ? "idle" : "not idle");
    return 0;
}
