#include "auth_fixture.h"

#include "core/network/failure.h"
#include "platform/json/json_codec.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kLogin = QStringLiteral("/api/auth/login");
const QString kUser = QStringLiteral("/api/auth/user");

QByteArray keysOf(const QByteArray &jsonText)
{
    const boost::json::value parsed = json::parseJson(jsonText);
    QByteArray keys;
    for (const auto &entry : parsed.as_object())
        keys += QByteArray(entry.key().data(), qsizetype(entry.key().size())) + ' ';
    return keys.trimmed();
}

// Starts the task without waiting for it; the box says when it is done.
template<typename T>
std::shared_ptr<test::detail::TaskBox<T>> startTask(QCoro::Task<T> task)
{
    auto box = std::make_shared<test::detail::TaskBox<T>>();
    test::detail::captureOutcome(std::move(task), box);
    return box;
}

// A keyring that answers a write only when told, as one that first asks the user to create it.
// A removal is done at once, whatever write is still waiting.
class ListeningCredentialStore final : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_return m_entries.contains(key) ? std::optional(m_entries.value(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await m_answer.sleep(std::chrono::seconds(1));
        if (m_refuses)
            throw CredentialStoreError("refused");
        m_entries.insert(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        m_entries.remove(key);
        co_return;
    }

    void answer(bool refuses)
    {
        m_refuses = refuses;
        m_answer.completeAll();
    }
    QHash<QString, QString> entries() const { return m_entries; }

private:
    VirtualSleeper m_answer{VirtualSleeper::Mode::Manual};
    QHash<QString, QString> m_entries;
    bool m_refuses = false;
};

} // namespace

class TestAuthRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    void loginStoresTokenAndUser_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("nested user") << QByteArray(
            R"({"token":"t-1","user":{"id":3,"email":"a@b.c","telephone":"01"}})");
        QTest::newRow("user at top level") << QByteArray(R"({"id":3,"email":"a@b.c","telephone":"01","token":"t-1"})");
    }
    void loginStoresTokenAndUser()
    {
        QFETCH(QByteArray, answer);
        AuthFixture f;
        f.server.setRoute("POST", kLogin, ScriptedResponse::json(200, answer));

        const AppUser user = awaitTask(f.repository->login(QStringLiteral("a@b.c"), QStringLiteral(" secret ")));

        QCOMPARE(user.id, 3);
        const RecordedRequest sent = f.server.requestsTo(kLogin).constFirst();
        QCOMPARE(keysOf(sent.body), QByteArray("EmailOuTelephone pass"));
        QCOMPARE(json::parseJson(sent.body).at("pass").as_string(), " secret ");
        QCOMPARE(f.credentials->entries().value(AuthRepository::tokenKey), QStringLiteral("t-1"));
        QCOMPARE(f.client->token(), std::optional<QString>(QStringLiteral("t-1")));
        const auto stored = json::parseJson(f.preferences.value(AuthRepository::userKey)->toUtf8());
        QCOMPARE(stored.at("id").as_int64(), 3);
    }

    void loginWithoutProtectedStoreLastsForThisRun()
    {
        AuthFixture f;
        f.credentials->setFailing(true);
        f.server.setRoute(
            "POST", kLogin,
            ScriptedResponse::json(200, R"({"token":"t-1","user":{"id":3,"email":"a","telephone":"1"}})"));

        QCOMPARE(awaitTask(f.repository->login(QStringLiteral("a"), QStringLiteral("p"))).id, 3);

        QCOMPARE(f.client->token(), std::optional<QString>(QStringLiteral("t-1")));
        QVERIFY(f.credentials->entries().isEmpty());
        // Nor is the profile kept: not after the sign-in, not after a profile change.
        QVERIFY(!f.repository->keepsSignIn());
        QVERIFY(!f.preferences.value(AuthRepository::userKey));
        f.repository->updateCachedUser(
            AppUser::fromJson(json::parseJson(R"({"id":3,"email":"b","telephone":"1"})").as_object()));
        QVERIFY(!f.preferences.value(AuthRepository::userKey));
    }

    // The keyring answers before the limit (kept or refused), or after it, maybe after a
    // sign-out: the sign-in never waits longer than the limit; once the user says yes the next
    // start is signed in, unless the user signed out meanwhile; a refusal or a sign-out leaves
    // no token in the keyring.
    void keyringAnswerDecidesTheNextStart_data()
    {
        QTest::addColumn<int>("answerAfterMs");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<bool>("signsOutFirst");
        QTest::newRow("answers in time") << 1000 << false << false;
        QTest::newRow("refuses in time") << 1000 << true << false;
        QTest::newRow("answers late") << 5000 << false << false;
        QTest::newRow("refuses late") << 5000 << true << false;
        QTest::newRow("signed out, then answers") << 5000 << false << true;
        QTest::newRow("signed out, then refuses") << 5000 << true << true;
    }

    void keyringAnswerDecidesTheNextStart()
    {
        QFETCH(int, answerAfterMs);
        QFETCH(bool, refuses);
        QFETCH(bool, signsOutFirst);
        AuthFixture f;
        ListeningCredentialStore keyring;
        const auto clock = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
        AuthRepository repository(*f.client, keyring, f.preferences, nullptr, clock);
        f.server.setRoute(
            "POST", kLogin,
            ScriptedResponse::json(200, R"({"token":"t-1","user":{"id":3,"email":"a","telephone":"1"}})"));
        f.server.setRoute("POST", QStringLiteral("/api/auth/logout"), ScriptedResponse::json(200, "{}"));

        auto signingIn = startTask(repository.login(QStringLiteral("a"), QStringLiteral("p")));
        QTRY_COMPARE(clock->pendingCount(), 1);
        const std::chrono::milliseconds answerAt(answerAfterMs);
        const bool answersInTime = answerAt < AuthRepository::tokenStoreLimit;
        if (answersInTime) {
            clock->advance(answerAt);
            keyring.answer(refuses);
        } else {
            clock->advance(AuthRepository::tokenStoreLimit);
        }
        QVERIFY(signingIn->done);
        QCOMPARE(signingIn->outcome.get().id, 3);
        QCOMPARE(f.client->token(), std::optional<QString>(QStringLiteral("t-1")));
        const bool keptInTime = answersInTime && !refuses;
        QCOMPARE(repository.keepsSignIn(), keptInTime);
        QCOMPARE(repository.keyringWasAsking(), !answersInTime);
        QCOMPARE(f.preferences.value(AuthRepository::userKey).has_value(), keptInTime);

        if (signsOutFirst) {
            auto signingOut = startTask(repository.logout());
            // The removal waits behind the write, which waits for the user: the sign-out
            // waits for it no longer than the limit.
            QTRY_COMPARE(clock->pendingCount(), 1);
            clock->advance(AuthRepository::tokenStoreLimit);
            QTRY_VERIFY(signingOut->done);
            QVERIFY(!f.client->token());
        }
        if (!answersInTime)
            keyring.answer(refuses);
        const bool signedInNextTime = !refuses && !signsOutFirst;
        QCOMPARE(keyring.entries().contains(AuthRepository::tokenKey), signedInNextTime);
        QCOMPARE(repository.keepsSignIn(), signedInNextTime);
        QVERIFY(!repository.keyringWasAsking());
        clock->completeAll();

        // The next start, with what the keyring and the preferences hold.
        AuthFixture next(false);
        for (auto it = keyring.entries().cbegin(); it != keyring.entries().cend(); ++it)
            next.credentials->setEntry(it.key(), it.value());
        if (const std::optional<QString> user = f.preferences.value(AuthRepository::userKey))
            next.preferences.setValue(AuthRepository::userKey, *user);
        const std::optional<AppUser> restored = awaitTask(next.repository->restoreSession());
        QCOMPARE(restored.has_value(), signedInNextTime);
        if (restored)
            QCOMPARE(restored->id, 3);
    }

    // A profile change made while the keyring asks is the profile kept once it answers yes.
    void profileChangedWhileTheKeyringAsksIsTheOneKept()
    {
        AuthFixture f;
        ListeningCredentialStore keyring;
        const auto clock = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
        AuthRepository repository(*f.client, keyring, f.preferences, nullptr, clock);
        f.server.setRoute(
            "POST", kLogin,
            ScriptedResponse::json(200, R"({"token":"t-1","user":{"id":3,"email":"a","telephone":"1"}})"));

        auto signingIn = startTask(repository.login(QStringLiteral("a"), QStringLiteral("p")));
        QTRY_COMPARE(clock->pendingCount(), 1);
        clock->advance(AuthRepository::tokenStoreLimit);
        QVERIFY(signingIn->done);
        repository.updateCachedUser(
            AppUser::fromJson(json::parseJson(R"({"id":3,"email":"b@club.fr","telephone":"1"})").as_object()));
        QVERIFY(!f.preferences.value(AuthRepository::userKey));

        keyring.answer(false);
        const std::optional<QString> stored = f.preferences.value(AuthRepository::userKey);
        QVERIFY(stored);
        QCOMPARE(json::parseJson(stored->toUtf8()).at("email").as_string(), "b@club.fr");
        clock->completeAll();
    }

    void signInNotKeptDropsAnEarlierProfile()
    {
        AuthFixture f;
        f.preferences.setValue(AuthRepository::userKey, QStringLiteral(R"({"id":9,"email":"old"})"));
        f.credentials->setFailing(true);
        f.server.setRoute(
            "POST", kLogin,
            ScriptedResponse::json(200, R"({"token":"t-1","user":{"id":3,"email":"a","telephone":"1"}})"));

        QCOMPARE(awaitTask(f.repository->login(QStringLiteral("a"), QStringLiteral("p"))).id, 3);
        QVERIFY(!f.preferences.value(AuthRepository::userKey));

        // A store that works again keeps the next sign-in and its profile.
        f.credentials->setFailing(false);
        QCOMPARE(awaitTask(f.repository->login(QStringLiteral("a"), QStringLiteral("p"))).id, 3);
        QVERIFY(f.repository->keepsSignIn());
        QVERIFY(f.preferences.value(AuthRepository::userKey));
    }

    void loginWithoutTokenKeepsStoredOne()
    {
        AuthFixture f;
        f.credentials->setEntry(AuthRepository::tokenKey, QStringLiteral("earlier"));
        f.server.setRoute("POST", kLogin,
                          ScriptedResponse::json(200, R"({"user":{"id":3,"email":"a","telephone":"1"}})"));

        awaitTask(f.repository->login(QStringLiteral("a"), QStringLiteral("p")));

        QCOMPARE(f.credentials->entries().value(AuthRepository::tokenKey), QStringLiteral("earlier"));
        QVERIFY(f.preferences.value(AuthRepository::userKey));
    }

    void unreadableAnswersFailAndStoreNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<int>>("statusCode");
        const QString generic = QStringLiteral("Une erreur est survenue.");
        QTest::newRow("user without email")
            << 200 << QByteArray(R"({"token":"t","user":{"id":3,"telephone":"1"}})") << generic << std::optional<int>();
        QTest::newRow("is_admin as 1")
            << 200 << QByteArray(R"({"token":"t","user":{"id":3,"email":"a","telephone":"1","is_admin":1}})") << generic
            << std::optional<int>();
        QTest::newRow("user not an object")
            << 200 << QByteArray(R"({"token":"t","user":[1]})") << generic << std::optional<int>();
        QTest::newRow("empty body") << 200 << QByteArray() << generic << std::optional<int>();
        QTest::newRow("refused by the server") << 422 << QByteArray(R"({"message":"Identifiants invalides"})")
                                               << QStringLiteral("Identifiants invalides") << std::optional<int>(422);
    }
    void unreadableAnswersFailAndStoreNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        QFETCH(std::optional<int>, statusCode);
        AuthFixture f;
        f.server.setRoute("POST", kLogin,
                          answer.isEmpty() ? ScriptedResponse::empty(status) : ScriptedResponse::json(status, answer));

        const auto outcome = runTask(f.repository->login(QStringLiteral("a"), QStringLiteral("p")));

        const auto failure = outcome.errorAs<Failure>();
        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
        QCOMPARE(failure->statusCode(), statusCode);
        QVERIFY(f.credentials->entries().isEmpty());
        QVERIFY(!f.preferences.value(AuthRepository::userKey));
    }

    void restoreWithoutBothEntriesSendsNothing_data()
    {
        QTest::addColumn<bool>("token");
        QTest::addColumn<bool>("user");
        QTest::newRow("neither") << false << false;
        QTest::newRow("token only") << true << false;
        QTest::newRow("user only") << false << true;
    }
    void restoreWithoutBothEntriesSendsNothing()
    {
        QFETCH(bool, token);
        QFETCH(bool, user);
        AuthFixture f;
        if (token)
            f.credentials->setEntry(AuthRepository::tokenKey, QStringLiteral("t"));
        if (user)
            f.preferences.setValue(AuthRepository::userKey, QString::fromUtf8(kStoredUser));

        QCOMPARE(awaitTask(f.repository->restoreSession()).has_value(), false);
        QVERIFY(f.server.requests().isEmpty());
    }

    void restoreRefreshesTheStoredUser()
    {
        AuthFixture f;
        f.storeSignIn();
        f.server.setRoute("GET", kUser,
                          ScriptedResponse::json(200, R"({"id":7,"prenoms":"Awa Marie","email":"a","telephone":"1"})"));

        const auto user = awaitTask(f.repository->restoreSession());

        QCOMPARE(user->prenoms, std::optional<QString>(QStringLiteral("Awa Marie")));
        QCOMPARE(f.server.requestsTo(kUser).constFirst().header("Authorization"), QByteArray("Bearer stored-token"));
        QVERIFY(f.preferences.value(AuthRepository::userKey)->contains(QStringLiteral("Awa Marie")));
        QCOMPARE(f.credentials->entries().value(AuthRepository::tokenKey), QStringLiteral("stored-token"));
    }

    void restoreOfflineKeepsTheCachedUser()
    {
        AuthFixture f(false);
        f.storeSignIn();

        const auto user = awaitTask(f.repository->restoreSession());

        QCOMPARE(user->id, 7);
        QCOMPARE(*f.preferences.value(AuthRepository::userKey), QString::fromUtf8(kStoredUser));
        QCOMPARE(f.credentials->entries().value(AuthRepository::tokenKey), QStringLiteral("stored-token"));
    }

    void restoreRejectedSignsTheClientOut()
    {
        AuthFixture f;
        f.storeSignIn();
        int told = 0;
        f.client->unauthorized().addListener([&told] { ++told; });
        f.server.setRoute("GET", kUser, ScriptedResponse::json(401, R"({"message":"Unauthenticated."})"));

        const auto user = awaitTask(f.repository->restoreSession());

        QCOMPARE(user->id, 7);
        QCOMPARE(told, 1);
        QVERIFY(!f.client->token());
    }

    void logoutOfflineClearsEverything()
    {
        AuthFixture f(false);
        f.storeSignIn();
        f.client->setAuthToken(QStringLiteral("stored-token"));

        QVERIFY(runTask(f.repository->logout()).succeeded());

        QVERIFY(f.credentials->entries().isEmpty());
        QVERIFY(!f.preferences.value(AuthRepository::userKey));
        QVERIFY(!f.client->token());
    }

    void recoveryAndSignUpBodies()
    {
        AuthFixture f;
        f.server.setRoute("POST", QStringLiteral("/api/auth/reset-password"), ScriptedResponse::json(200, "{}"));
        f.server.setRoute("POST", QStringLiteral("/api/auth/forgot-password"),
                          ScriptedResponse::json(200, R"({"otp":123456})"));
        f.server.setRoute(
            "POST", QStringLiteral("/api/auth/register"),
            ScriptedResponse::json(201, R"({"token":"p","user":{"id":9,"email":"a@","telephone":"+225 01"}})"));

        QCOMPARE(awaitTask(f.repository->forgotPassword(QStringLiteral("a@b.c"))),
                 std::optional<QString>(QStringLiteral("123456")));
        awaitTask(
            f.repository->resetPassword(QStringLiteral("a@b.c"), QStringLiteral(" new pass"), QStringLiteral("1")));
        const auto pending =
            awaitTask(f.repository->registerPending(QStringLiteral("a@"), QStringLiteral("N"), QStringLiteral("secret"),
                                                    QStringLiteral("P"), QStringLiteral("01")));

        const auto reset = f.server.requestsTo(QStringLiteral("/api/auth/reset-password")).constFirst();
        QCOMPARE(keysOf(reset.body), QByteArray("email_ou_telephone otp new_password"));
        QCOMPARE(json::parseJson(reset.body).at("new_password").as_string(), " new pass");
        const auto signUp = f.server.requestsTo(QStringLiteral("/api/auth/register")).constFirst();
        QCOMPARE(keysOf(signUp.body), QByteArray("nom prenoms email telephone pass"));
        QCOMPARE(pending.user.telephone, QStringLiteral("+225 01"));
        QCOMPARE(pending.token, QStringLiteral("p"));
        QVERIFY(f.credentials->entries().isEmpty());
        QVERIFY(!f.preferences.value(AuthRepository::userKey));
    }
};

KELZA_TEST_GUILESS_MAIN(TestAuthRepository)
#include "tst_auth_repository.moc"
