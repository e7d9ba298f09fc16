#pragma once

#include "core/sync/sync_providers.h"

#include "app/app.h"
#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/sync/sync_status.h"
#include "dev_server.h"
#include "platform/providers/provider_container.h"
#include "platform/providers/subscription.h"
#include "platform/system/appearance_monitor.h"
#include "support/fake_reachability.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/test_environment.h"
#include "support/virtual_sleeper.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kelza {
class AppShell;
}

namespace kelza::httpcore {
class TimerSource;
}

namespace kelza::e2e {

inline const QString adminEmail = QStringLiteral("admin@kelza.test");
inline const QString adminPassword = QStringLiteral("Admin-2026");
inline const QString managerEmail = QStringLiteral("gestionnaire@kelza.test");
inline const QString managerPassword = QStringLiteral("Coach-2026");
// Generous: every wait is for real network and database events, which are quick.
constexpr int networkTimeout = 20000;

// A light system appearance that never changes.
class LightAppearance final : public AppearanceMonitor
{
public:
    Appearance appearance() const override { return Appearance::Light; }
};

// The local platform server on a free loopback port, with the demo data in a temporary
// folder, and the real client against it: the application's providers (only the stores,
// the sleeper, the API address and the database file are the test's) and its root view.
class ClientSession
{
public:
    // `resources`: what the sync service pulls besides what a test registers itself;
    // `prepare`: the test's own provider overrides, made before the sync service is built.
    // `serverTimers`: where the server's waits come from (its answer delay among them), Qt
    // timers when none; it must outlive the session.
    explicit ClientSession(const QList<SyncResourceDeclaration> &resources = {},
                           const std::function<void(ProviderContainer &)> &prepare = {},
                           httpcore::TimerSource *serverTimers = nullptr);
    ~ClientSession();

    devserver::DevServer &server() { return *m_server; }
    ProviderContainer &container() { return *m_container; }
    // The root view, built and shown on first call.
    App &showRoot();

    AppDatabase &database();
    ApiClient &api();

    QString apiBaseUrl() const;
    QString location();

    // Shows the root view and signs in (by default as the demo administrator) through the
    // sign-in screen; true once the shell's home page is shown. The sync statuses recorded so
    // far are dropped first.
    bool signIn(const QString &identifier = adminEmail, const QString &password = adminPassword);
    // The application shell when it is shown.
    AppShell *shownShell();
    // The screens' waits (debounces, the live console's clock); immediate unless told.
    test::VirtualSleeper &screenSleeper() { return *m_sleeper; }
    // The waits between the shell's sync retries, stepped by the test.
    test::VirtualSleeper &retrySleeper() { return *m_retrySleeper; }
    // The machine's network, connected at start.
    test::FakeReachability &reachability() { return *m_reachability; }
    // The statuses the sync service has published since the last sign-in, oldest first.
    const QList<SyncStatus> &syncStatuses() const { return m_syncStatuses; }
    // How many sync runs have ended (each went from syncing to another status).
    int endedSyncRuns() const;

    // A GET of the API with the client's current token, outside the client; the JSON
    // object answered, or an empty one.
    QJsonObject serverGet(const QString &apiPath);
    // The lines the local server printed on its console (its one-time codes), oldest first.
    const QStringList &consoleLines() const { return m_consoleLines; }
    // The local server's clock (UTC) from now on; the system clock until set.
    void setServerClock(std::function<QDateTime()> clock) { m_serverClock = std::move(clock); }

private:
    test::TemporaryFolder m_folder;
    // Before the server, which reads it until it ends.
    std::function<QDateTime()> m_serverClock;
    std::unique_ptr<devserver::DevServer> m_server;
    std::shared_ptr<test::InMemoryCredentialStore> m_credentials;
    std::shared_ptr<test::InMemoryPreferencesStore> m_preferences;
    std::shared_ptr<test::VirtualSleeper> m_sleeper;
    std::shared_ptr<test::VirtualSleeper> m_retrySleeper;
    std::shared_ptr<test::FakeReachability> m_reachability;
    LightAppearance m_appearance;
    QNetworkAccessManager m_network;
    // The pictures' network: before the container, whose image loader uses it.
    std::unique_ptr<QNetworkAccessManager> m_mediaNetwork;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<App> m_root;
    QList<SyncStatus> m_syncStatuses;
    QStringList m_consoleLines;
    Subscription m_syncWatch;
};

} // namespace kelza::e2e
