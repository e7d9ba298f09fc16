#include "../data/auth_fixture.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "platform/storage/storage_providers.h"

#include "core/database/app_database.h"
#include "core/network/failure.h"
#include "features/auth/application/auth_providers.h"
#include "platform/json/json_codec.h"
#include "platform/providers/provider_container.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kNotifierUser = QStringLiteral("/api/auth/user");
const QString kNotifierLogin = QStringLiteral("/api/auth/login");

QByteArray signInAnswer(qint64 id, const char *token)
{
    return QStringLiteral(R"({"token":"%1","user":{"id":%2,"email":"u%2@club.fr","telephone":"0%2"}})")
        .arg(QLatin1String(token))
        .arg(id)
        .toUtf8();
}

// The sign-in state of one run: a container over the fixture's client and stores
// and a local database in a temporary folder.
struct AuthRun
{
    explicit AuthRun(AuthFixture &f, const QString &databasePath)
    {
        container.overrideWith(apiClientProvider, std::shared_ptr<ApiClient>(f.client.get(), [](ApiClient *) {}));
        container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(f.credentials));
        container.overrideWith(preferencesStoreProvider,
                               std::shared_ptr<PreferencesStore>(&f.preferences, [](PreferencesStore *) {}));
        container.overrideWith(appDatabaseProvider, [databasePath](Ref &) {
            return std::make_shared<AppDatabase>([databasePath] { return databasePath; });
        });
    }

    AuthStatePtr state() { return container.read(authNotifierProvider); }
    std::shared_ptr<AuthNotifier> notifier() { return container.read(authNotifierProvider.notifier()); }
    // Lets the restore and the answers it waits for finish.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!isAuthUnknown(state()), 10000); }

    ProviderContainer container;
};

} // namespace

class TestAuthNotifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    void noStoredSignInEndsSignedOutWithoutRequest()
    {
        AuthFixture f;
        TemporaryFolder folder;
        AuthRun run(f, folder.filePath(QStringLiteral("db.sqlite")));

        QVERIFY(isAuthUnknown(run.state()));
        run.settle();
        QVERIFY(dynamic_cast<const AuthUnauthenticated *>(run.state().get()));
        QVERIFY(f.server.requests().isEmpty());
    }

    void nothingStoredIsKnownAtOnce()
    {
        AuthFixture f;
        TemporaryFolder folder;
        AuthRun run(f, folder.filePath(QStringLiteral("db.sqlite")));

        QVERIFY(run.notifier()->settleWhenNothingStored());
        QVERIFY(dynamic_cast<const AuthUnauthenticated *>(run.state().get()));
        QTest::qWait(20);
        QVERIFY(f.server.requests().isEmpty());
    }

    void storedSignInIsNotSettledAtOnce()
    {
        AuthFixture f(false);
        f.storeSignIn();
        TemporaryFolder folder;
        AuthRun run(f, folder.filePath(QStringLiteral("db.sqlite")));

        QVERIFY(!run.notifier()->settleWhenNothingStored());
        QVERIFY(isAuthUnknown(run.state()));
        run.settle();
        QCOMPARE(currentUserId(run.state()), 7);
    }

    void unkeptSignInIsToldOnce()
    {
        AuthFixture f;
        f.credentials->setFailing(true);
        f.server.setRoute("POST", kNotifierLogin, ScriptedResponse::json(200, signInAnswer(3, "t-1")));
        TemporaryFolder folder;
        AuthRun run(f, folder.filePath(QStringLiteral("db.sqlite")));
        run.settle();
        QVERIFY(!run.notifier()->takeUnkeptSignInNotice());

        awaitTask(run.notifier()->login(QStringLiteral("a"), QStringLiteral("p")));
        QCOMPARE(run.notifier()->takeUnkeptSignInNotice(), std::optional<QString>(AuthNotifier::unkeptSignInNotice));
        QVERIFY(!run.notifier()->takeUnkeptSignInNotice());
        awaitTask(run.notifier()->logout());
        awaitTask(run.notifier()->login(QStringLiteral("a"), QStringLiteral("p")));
        QVERIFY(!run.notifier()->takeUnkeptSignInNotice());
    }

    void storedSignInOfflineIsSignedIn()
    {
        AuthFixture f(false);
        f.storeSignIn();
        TemporaryFolder folder;
        AuthRun run(f, folder.filePath(QStringLiteral("db.sqlite")));

        run.settle();
        QCOMPARE(currentUserId(run.state()), 7);
    }

    void rejectedTokenStaysSignedOut()
    {
        AuthFixture f;
        f.storeSignIn();
        f.server.setRoute("GET", kNotifierUser, ScriptedResponse::json(401, R"({"message":"Unauthenticated."})"));
        TemporaryFolder folder;
        AuthRun run(f, folder.filePath(QStringLiteral("db.sqlite")));

        run.settle();
        QTest::qWait(50);
        QVERIFY(dynamic_cast<const AuthUnauthenticated *>(run.state().get()));
    }

    void notificationsFollowIdentity()
    {
        AuthFixture f;
        TemporaryFolder folder;
        AuthRun run(f, folder.filePath(QStringLiteral("db.sqlite")));
        run.settle();
        int changes = 0;
        auto subscription = run.container.listen(authNotifierProvider, [&changes](const AuthStatePtr &) { ++changes; });

        run.notifier()->forceLogout();
        QCOMPARE(changes, 0);

        f.server.setRoute("POST", kNotifierLogin, ScriptedResponse::json(200, signInAnswer(5, "t")));
        awaitTask(run.notifier()->login(QStringLiteral("u"), QStringLiteral("p")));
        QCOMPARE(changes, 1);
        const AppUser user = *signedInUser(run.state());
        run.notifier()->updateUser(user);
        run.notifier()->updateUser(user);
        QCOMPARE(changes, 3);
    }

    void lateProfileAfterSignOutIsIgnored()
    {
        AuthFixture f;
        TemporaryFolder folder;
        AuthRun run(f, folder.filePath(QStringLiteral("db.sqlite")));
        run.settle();
        f.server.setRoute("POST", kNotifierLogin, ScriptedResponse::json(200, signInAnswer(5, "t")));
        awaitTask(run.notifier()->login(QStringLiteral("u"), QStringLiteral("p")));
        const AppUser user = *signedInUser(run.state());
        run.notifier()->forceLogout();

        run.notifier()->updateUser(user);

        QVERIFY(dynamic_cast<const AuthUnauthenticated *>(run.state().get()));
    }

    void failedLoginKeepsTheState()
    {
        AuthFixture f;
        TemporaryFolder folder;
        AuthRun run(f, folder.filePath(QStringLiteral("db.sqlite")));
        run.settle();
        const AuthStatePtr before = run.state();
        f.server.setRoute("POST", kNotifierLogin,
                          ScriptedResponse::json(422, R"({"message":"Mot de passe incorrect"})"));

        const auto outcome = runTask(run.notifier()->login(QStringLiteral("u"), QStringLiteral("p")));

        QCOMPARE(outcome.errorAs<Failure>()->message(), QStringLiteral("Mot de passe incorrect"));
        QCOMPARE(run.state(), before);
    }

    // Another account signing in on the same machine never sees, nor replays,
    // what the previous one left; the same account keeps it.
    void anotherAccountStartsFromNothing()
    {
        AuthFixture f;
        TemporaryFolder folder;
        const QString path = folder.filePath(QStringLiteral("db.sqlite"));
        AuthRun run(f, path);
        run.settle();
        const auto database = run.container.read(appDatabaseProvider);
        f.server.setRoute("POST", kNotifierLogin, ScriptedResponse::json(200, signInAnswer(1, "a-token")));
        awaitTask(run.notifier()->login(QStringLiteral("a"), QStringLiteral("p")));
        awaitTask(database->upsertEntity(QStringLiteral("team"), QStringLiteral("4"), QByteArray(R"({"id":4})"),
                                         QDateTime::currentDateTimeUtc()));
        awaitTask(database->enqueueOperation(QStringLiteral("/teams"), QStringLiteral("team"),
                                             QStringLiteral("local_1"), QStringLiteral("POST"),
                                             QStringLiteral("create"), QByteArray(R"({"nom":"A"})")));
        f.preferences.setValue(QStringLiteral("notifications_last_notified_id"), QStringLiteral("12"));
        awaitTask(run.notifier()->logout());

        f.server.setRoute("POST", kNotifierLogin, ScriptedResponse::json(200, signInAnswer(2, "b-token")));
        awaitTask(run.notifier()->login(QStringLiteral("b"), QStringLiteral("p")));

        QVERIFY(awaitTask(database->allOfType(QStringLiteral("team"))).isEmpty());
        QVERIFY(awaitTask(database->pendingOps()).isEmpty());
        QVERIFY(!f.preferences.value(QStringLiteral("notifications_last_notified_id")));

        awaitTask(database->upsertEntity(QStringLiteral("team"), QStringLiteral("8"), QByteArray(R"({"id":8})"),
                                         QDateTime::currentDateTimeUtc()));
        awaitTask(run.notifier()->logout());
        awaitTask(run.notifier()->login(QStringLiteral("b"), QStringLiteral("p")));
        QCOMPARE(awaitTask(database->allOfType(QStringLiteral("team"))).size(), 1);
    }
};

KELZA_TEST_GUILESS_MAIN(TestAuthNotifier)
#include "tst_auth_notifier.moc"
