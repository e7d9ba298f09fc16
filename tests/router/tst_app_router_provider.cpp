/*
 * Takes the app router through one whole session: pages opened while the sign-in state is unknown,
 * the sign-in page for a visitor, the shell after a login, then a forced logout. After each change
 * the test reads the router's location and looks for the matching widget in its view. The steps
 * share one container and build on one another, so their order matters.
 */
#include "features/auth/data/auth_fixture.h"

#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/presentation/login_screen.h"
#include "features/home/presentation/app_shell.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/storage/storage_providers.h"
#include "router/app_router.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QPointer>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

// The real sign-in state over a loopback server, in one container.
struct Run
{
    // The client and the preferences stay owned by the fixture: both go in with a deleter that
    // does nothing, since a normal one would free them a second time. The fixture must therefore
    // outlive the Run.
    Run(AuthFixture &f, const QString &databasePath)
    {
        useAppRouter(container);
        container.overrideWith(apiClientProvider, std::shared_ptr<ApiClient>(f.client.get(), [](ApiClient *) {}));
        container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(f.credentials));
        container.overrideWith(preferencesStoreProvider,
                               std::shared_ptr<PreferencesStore>(&f.preferences, [](PreferencesStore *) {}));
        container.overrideWith(appDatabaseProvider, [databasePath](Ref &) {
            return std::make_shared<AppDatabase>([databasePath] { return databasePath; });
        });
    }

    std::shared_ptr<AuthNotifier> notifier() { return container.read(authNotifierProvider.notifier()); }

    ProviderContainer container;
};

// Asks isVisibleTo() rather than isVisible(), because the view itself need not be on screen here
// and a child of a hidden window never counts as visible.
bool showsLogin(const Router &router)
{
    QWidget *view = router.view();
    for (const LoginScreen *page : view->findChildren<LoginScreen *>()) {
        if (page->isVisibleTo(view))
            return true;
    }
    return false;
}

} // namespace

class TestAppRouterProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    void followsTheSignInState()
    {
        // Locals are destroyed in reverse order, so the container goes first, while the fixture
        // and the database folder still exist.
        AuthFixture f;
        TemporaryFolder folder;
        Run run(f, folder.filePath(QStringLiteral("db.sqlite")));
        const std::shared_ptr<Router> router = run.container.read(appRouterProvider);
        const auto refresh = run.container.read(routerRefreshProvider);

        // Until the stored sign-in is checked, pages open as asked.
        QCOMPARE(router->location(), QString("/"));
        router->go("/teams");
        QCOMPARE(router->location(), QString("/teams"));

        // No stored sign-in: once the check ends, the visitor is on the sign-in page.
        QTRY_COMPARE(router->location(), QString("/login"));
        QVERIFY(showsLogin(*router));
        QVERIFY(!router->view()->findChild<AppShell *>());

        // The answer has to be in place before login() sends its request.
        f.server.setRoute(
            "POST", "/api/auth/login",
            ScriptedResponse::json(200, R"({"token":"t","user":{"id":5,"email":"u5@club.fr","telephone":"05"}})"));
        awaitTask(run.notifier()->login(QStringLiteral("u"), QStringLiteral("p")));
        QCOMPARE(router->location(), QString("/"));
        QVERIFY(router->view()->findChild<AppShell *>());

        router->go("/teams");
        Navigation(run.container).open("/teams/3");
        QCOMPARE(router->location(), QString("/teams/3"));
        // A QPointer turns null when its object is deleted, so it can witness the shell's end
        // without keeping it alive.
        QPointer<AppShell> shell = router->view()->findChild<AppShell *>();
        QVERIFY(shell);
        run.notifier()->forceLogout();
        QCOMPARE(router->location(), QString("/login"));
        // Deferred deletions wait for an event loop; sending them by hand makes the shell's
        // deletion visible to the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shell);

        // A change of state rebuilds neither the signal nor the router.
        QCOMPARE(run.container.read(routerRefreshProvider), refresh);
        QCOMPARE(run.container.read(appRouterProvider), router);
    }
};

KELZA_TEST_MAIN(TestAppRouterProvider)
#include "tst_app_router_provider.moc"
