#pragma once

// The signed-in application in miniature: the screens' fixture with the stored session an
// earlier run left, the sync's resources and retries, and a router whose shell route builds
// the application shell, guarded by the sign-in state.

#include "app/sync_resources.h"
#include "core/constants/app_theme.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_retry_schedule.h"
#include "features/auth/application/auth_providers.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/more_menu_screen.h"
#include "features/notifications/application/notifications_providers.h"
#include "platform/routing/navigation.h"
#include "platform/system/clock_provider.h"
#include "platform/ui/theme_manager.h"
#include "router/router_refresh_signal.h"
#include "router/sign_in_guard.h"
#include "support/screen_fixture.h"
#include "support/sync_teardown.h"
#include "support/task_runner.h"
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

class ShellFixture : public ScreenFixture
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
        server.setRoute("GET", QStringLiteral("/api/fields"), ScriptedResponse::json(200, R"({"data":[]})"));
        server.setRoute("GET", QStringLiteral("/api/activities"), ScriptedResponse::json(200, R"({"data":[]})"));
        server.setRoute("GET", QStringLiteral("/api/conversations"), ScriptedResponse::json(200, R"({"data":[]})"));
        server.setRoute("GET", QStringLiteral("/api/news"), ScriptedResponse::json(200, R"({"data":[]})"));
        server.setRoute("POST", QStringLiteral("/api/auth/logout"), ScriptedResponse::json(200, "{}"));
        // A session stored by an earlier run, which the application confirms when it starts.
        if (session != Session::none) {
            credentials->setEntry(QStringLiteral("access_token"), QStringLiteral("token"));
            preferences->setValue(QStringLiteral("current_user_json"),
                                  QString::fromUtf8(userJson(session == Session::administrator)));
        }
        provideDeclaredSyncResources(container);
        container.overrideWith(syncRetrySleeperProvider, std::shared_ptr<Sleeper>(retrySleeper));
        container.overrideWith(clockProvider, std::shared_ptr<const Clock>(clock));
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
                                 "/calendar", "/settings", "/profile", "/notifications", "/admin", "/admin/teams",
                                 "/messaging", "/messaging/directory", "/messaging/groups/:id"})
            shell.routes.append(Route{QString::fromLatin1(path), &plainPage, {}});
        shell.routes.append(Route{QStringLiteral("/more"),
                                  [this](const RouterState &) -> QWidget * { return new MoreMenuScreen(container); },
                                  {}});
        config.routes.append(shell);
        router = std::make_unique<Router>(config);
        show(width);
        window.resize(width, 720);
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

    // The shell's sync retries wait on it; the test steps it.
    std::shared_ptr<VirtualSleeper> retrySleeper = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    std::shared_ptr<test::VirtualClock> clock = std::make_shared<test::VirtualClock>();
    std::unique_ptr<RouterRefreshSignal> refresh;
};

} // namespace kelza::test

Q_DECLARE_METATYPE(kelza::test::Session)
