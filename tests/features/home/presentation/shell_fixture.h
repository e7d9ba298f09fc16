#pragma once

// The signed-in application in miniature: a provider container over a loopback server,
// in-memory stores and a local store in a temporary folder, and a router whose shell
// route builds the application shell, guarded by the sign-in state.

#include "app/feature_links.h"
#include "app/sync_resources.h"
#include "core/constants/app_theme.h"
#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_retry_schedule.h"
#include "features/auth/application/auth_providers.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/more_menu_screen.h"
#include "features/notifications/application/notifications_providers.h"
#include "platform/providers/providers.h"
#include "platform/routing/navigation.h"
#include "platform/routing/router.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/clock_provider.h"
#include "platform/system/reachability_monitor_provider.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/theme_manager.h"
#include "router/router_refresh_signal.h"
#include "router/sign_in_guard.h"
#include "support/fake_reachability.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/pending_work.h"
#include "support/sync_teardown.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/virtual_clock.h"
#include "support/virtual_sleeper.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace kelza::test {

// Always on the network.
enum class Session { none, member, administrator };

inline QByteArray userJson(bool administrator)
{
    return administrator
        ? QByteArray(
              R"({"id":1,"nom":"Diallo","prenoms":"Awa","email":"awa@club.test","telephone":"0700","is_admin":true})")
        : QByteArray(R"({"id":2,"nom":"Koné","prenoms":"Issa","email":"issa@club.test","telephone":"0701"})");
}

inline void useAppTheme()
{
    ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
}

// A page that only shows its path.
inline QWidget *plainPage(const RouterState &state)
{
    return new QLabel(state.path);
}

class ShellFixture
{
public:
    explicit ShellFixture(Session session = Session::member, int unread = 0)
    {
        server.setRoute("GET", QStringLiteral("/api/notifications/unread-count"),
                        ScriptedResponse::json(200, QStringLiteral(R"({"count":%1})").arg(unread).toUtf8()));
        server.setRoute("GET", QStringLiteral("/api/notifications"), ScriptedResponse::json(200, R"({"data":[]})"));
        server.setRoute("GET", QStringLiteral("/api/teams"), ScriptedResponse::json(200, R"({"data":[]})"));
        server.setRoute("GET", QStringLiteral("/api/matches"), ScriptedResponse::json(200, R"({"data":[]})"));
        server.setRoute("GET", QStringLiteral("/api/competitions"), ScriptedResponse::json(200, R"({"data":[]})"));
        server.setRoute("POST", QStringLiteral("/api/auth/logout"), ScriptedResponse::json(200, "{}"));
        if (session != Session::none) {
            credentials->setEntry(QStringLiteral("access_token"), QStringLiteral("token"));
            preferences->setValue(QStringLiteral("current_user_json"),
                                  QString::fromUtf8(userJson(session == Session::administrator)));
        }
        provideDeclaredSyncResources(container);
        provideFeatureLinks(container);
        container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(credentials));
        container.overrideWith(preferencesStoreProvider, std::shared_ptr<PreferencesStore>(preferences));
        container.overrideWith(sleeperProvider, std::shared_ptr<Sleeper>(sleeper));
        container.overrideWith(syncRetrySleeperProvider, std::shared_ptr<Sleeper>(retrySleeper));
        container.overrideWith(clockProvider, std::shared_ptr<const Clock>(clock));
        container.overrideWith(reachabilityMonitorProvider,
                               std::shared_ptr<ReachabilityMonitor>(std::make_shared<test::FakeReachability>()));
        container.overrideWith(appDatabaseProvider,
                               std::make_shared<AppDatabase>(
                                   [path = folder.filePath(QStringLiteral("kelza_local.sqlite"))] { return path; }));
        // Screens navigate with this fixture's router, once it is built.
        container.overrideWith(routerProvider,
                               [this](Ref &) { return std::shared_ptr<Router>(router.get(), [](Router *) {}); });
        container.overrideWith(apiClientProvider, loopbackApiClient(server, credentials, sleeper));
    }

    ~ShellFixture()
    {
        waitForShellRequests(container);
        router.reset();
        refresh.reset();
        // A retry the shell left waiting starts nothing now that the shell is gone.
        retrySleeper->completeAll();
        // A sync the shell started must end before the store it writes to goes.
        waitForSyncEnd(container);
    }

    // Opens `location` in a window `width` wide, shown and active.
    void start(const QString &location, int width)
    {
        refresh = std::make_unique<RouterRefreshSignal>(container.read(authNotifierProvider.notifier())->changes());
        RouterConfig config;
        config.initialLocation = location;
        config.refreshListenable = refresh.get();
        config.redirect = [this](const RouterState &state) { return signInRedirect(status(), state); };
        config.routes.append(Route{QStringLiteral("/login"), &plainPage, {}});
        ShellRoute shell;
        shell.builder = [this](const RouterState &state, QWidget *navigator) -> QWidget * {
            return new AppShell(container, state.path, navigator);
        };
        shell.update = [](QWidget *frame, const RouterState &state) {
            static_cast<AppShell *>(frame)->setLocation(state.path);
        };
        shell.up = [](const QWidget *frame) { return static_cast<const AppShell *>(frame)->upLocation(); };
        for (const char *path : {"/", "/matches", "/competitions", "/teams", "/teams/:id", "/teams/:id/members",
                                 "/calendar", "/settings", "/profile", "/notifications", "/admin", "/admin/teams"})
            shell.routes.append(Route{QString::fromLatin1(path), &plainPage, {}});
        shell.routes.append(Route{QStringLiteral("/more"),
                                  [this](const RouterState &) -> QWidget * { return new MoreMenuScreen(container); },
                                  {}});
        config.routes.append(shell);
        router = std::make_unique<Router>(config);

        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->view());
        window.resize(width, 720);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    AppShell *shell() const { return window.findChild<AppShell *>(); }

    SignInStatus status()
    {
        const AuthStatePtr state = container.read(authNotifierProvider);
        if (isAuthUnknown(state))
            return SignInStatus::unknown;
        return signedInUser(state) ? SignInStatus::signedIn : SignInStatus::signedOut;
    }

    // Goes last: the pictures and downloads the screens left under way end before the test does.
    PendingWorkDrain drain;
    TemporaryFolder folder;
    LoopbackServer server;
    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    std::shared_ptr<InMemoryPreferencesStore> preferences = std::make_shared<InMemoryPreferencesStore>();
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>();
    // The shell's sync retries wait on it; the test steps it.
    std::shared_ptr<VirtualSleeper> retrySleeper = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    std::shared_ptr<test::VirtualClock> clock = std::make_shared<test::VirtualClock>();
    ProviderContainer container;
    std::unique_ptr<RouterRefreshSignal> refresh;
    std::unique_ptr<Router> router;
    QWidget window;
};

} // namespace kelza::test

Q_DECLARE_METATYPE(kelza::test::Session)
