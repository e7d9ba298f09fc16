#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/profile_settings/data/profile_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/repository_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

using namespace kelza;
using kelza::test::LoopbackServer;
using kelza::test::ScriptedResponse;

namespace {

const QString kSettingsPath = QStringLiteral("/api/settings");
const char kUser[] = R"({"id":7,"nom":"Koné","prenoms":"Awa","email":"awa@club.fr","telephone":"0700000000"})";

} // namespace

class TestProfileRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init();
    void cleanup();

    void emptyAnswerGivesDefaultsAndCachesThem();
    void wrongTypeFailsWithoutCaching();
    void failedReadFallsBackOnTheCache_data();
    void failedReadFallsBackOnTheCache();
    void offlineWithoutCacheGivesTheFailure();
    void updateKeepsTheServersAnswer();
    void refusedUpdateCachesNothing();
    void profileUpdateSendsTheMapUnchanged();
    void avatarIsOneFilePart();
    void passwordChangeSendsBothUntrimmed();

private:
    void useClient(std::shared_ptr<ApiClient> client);
    std::optional<QByteArray> cachedRow(const QString &type, const QString &id);

    std::unique_ptr<test::RepositoryFixture> m_fixture;
    LoopbackServer *m_server = nullptr;
    std::unique_ptr<ProfileRepository> m_repository;
};

void TestProfileRepository::init()
{
    m_fixture = std::make_unique<test::RepositoryFixture>();
    m_server = &m_fixture->server;
    m_repository = std::make_unique<ProfileRepository>(m_fixture->database, *m_fixture->api);
}

void TestProfileRepository::useClient(std::shared_ptr<ApiClient> client)
{
    m_repository.reset();
    m_fixture->api = std::move(client);
    m_repository = std::make_unique<ProfileRepository>(m_fixture->database, *m_fixture->api);
}

void TestProfileRepository::cleanup()
{
    m_repository.reset();
    m_server = nullptr;
    m_fixture.reset();
}

std::optional<QByteArray> TestProfileRepository::cachedRow(const QString &type, const QString &id)
{
    const std::optional<CachedEntity> row = m_fixture->cached(type, id);
    return row ? std::optional<QByteArray>(row->data) : std::nullopt;
}

void TestProfileRepository::emptyAnswerGivesDefaultsAndCachesThem()
{
    m_server->setRoute("GET", kSettingsPath, ScriptedResponse::json(200, "{}"));
    const AccountSettings settings = test::runTask(m_repository->fetchSettings()).get();
    QCOMPARE(settings.confidentialite, QStringLiteral("public"));
    QVERIFY(settings.partageDonnees && settings.notifEmail && settings.notifPush && !settings.notifSms);
    QVERIFY(settings.notifCompte && settings.notifGroupe && settings.notifSecurite && settings.notifCommentaire &&
            settings.notifPublication);
    QCOMPARE(cachedRow(QStringLiteral("settings"), QStringLiteral("me")),
             json::serializeJson(boost::json::value(AccountSettings().toJson())));
}

void TestProfileRepository::wrongTypeFailsWithoutCaching()
{
    m_server->setRoute("GET", kSettingsPath, ScriptedResponse::json(200, R"({"notif_email":1})"));
    const auto outcome = test::runTask(m_repository->fetchSettings());
    QVERIFY(outcome.threw<json::JsonTypeError>());
    QVERIFY(!outcome.threw<Failure>());
    QVERIFY(!cachedRow(QStringLiteral("settings"), QStringLiteral("me")));
}

void TestProfileRepository::failedReadFallsBackOnTheCache_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("HTTP 500") << false;
    QTest::newRow("no server") << true;
}

void TestProfileRepository::failedReadFallsBackOnTheCache()
{
    QFETCH(bool, offline);
    m_server->setRoute("GET", kSettingsPath, ScriptedResponse::json(200, R"({"notif_sms":true})"));
    QVERIFY(test::runTask(m_repository->fetchSettings()).get().notifSms);
    m_server->setRoute("PUT", kSettingsPath,
                       ScriptedResponse::json(200, R"({"notif_sms":true,"confidentialite":"prive"})"));
    QCOMPARE(test::runTask(m_repository->updateSettings(AccountSettings())).get().confidentialite, u"prive");

    m_server->setRoute("GET", kSettingsPath, ScriptedResponse::json(500, R"({"message":"Erreur serveur"})"));
    if (offline)
        useClient(test::refusedApiClient());
    const AccountSettings cached = test::runTask(m_repository->fetchSettings()).get();
    QCOMPARE(cached.confidentialite, QStringLiteral("prive"));
    QVERIFY(cached.notifSms);
}

void TestProfileRepository::offlineWithoutCacheGivesTheFailure()
{
    useClient(test::refusedApiClient());
    const auto outcome = test::runTask(m_repository->fetchSettings());
    QVERIFY(outcome.threw<Failure>());
    QCOMPARE(outcome.errorAs<Failure>()->message(),
             QStringLiteral("Pas de connexion au serveur. Mode hors-ligne activé."));
}

void TestProfileRepository::updateKeepsTheServersAnswer()
{
    // The server refuses to turn the SMS channel on.
    m_server->setRoute("PUT", kSettingsPath, ScriptedResponse::json(200, R"({"notif_sms":false})"));
    AccountSettings asked;
    asked.notifSms = true;
    asked.confidentialite = QStringLiteral("prive");
    const AccountSettings stored = test::runTask(m_repository->updateSettings(asked)).get();
    QCOMPARE(m_server->requestsTo(kSettingsPath).constFirst().jsonBody(), boost::json::value(asked.toJson()));
    QVERIFY(!stored.notifSms);
    QCOMPARE(stored.confidentialite, QStringLiteral("public"));
    QCOMPARE(cachedRow(QStringLiteral("settings"), QStringLiteral("me")),
             json::serializeJson(boost::json::value(stored.toJson())));
}

void TestProfileRepository::refusedUpdateCachesNothing()
{
    m_server->setRoute("PUT", kSettingsPath, ScriptedResponse::json(422, R"({"message":"Refusé"})"));
    const auto outcome = test::runTask(m_repository->updateSettings(AccountSettings()));
    QCOMPARE(outcome.errorAs<Failure>()->message(), QStringLiteral("Refusé"));
    QVERIFY(!cachedRow(QStringLiteral("settings"), QStringLiteral("me")));

    m_server->setRoute("PUT", QStringLiteral("/api/users/7"), ScriptedResponse::json(422, R"({"message":"Non"})"));
    QVERIFY(test::runTask(m_repository->updateProfile(7, {})).threw<Failure>());
    QVERIFY(!cachedRow(QStringLiteral("profile"), QStringLiteral("7")));
}

void TestProfileRepository::profileUpdateSendsTheMapUnchanged()
{
    m_server->setRoute("PUT", QStringLiteral("/api/users/7"), ScriptedResponse::json(200, kUser));
    boost::json::object data;
    data["nom"] = "";
    data["prenoms"] = " Awa ";
    data["genre"] = nullptr;
    const AppUser user = test::runTask(m_repository->updateProfile(7, data)).get();
    QCOMPARE(user.id, 7);
    QCOMPARE(json::serializeJson(m_server->requestsTo(QStringLiteral("/api/users/7")).constFirst().jsonBody()),
             QByteArray(R"({"nom":"","prenoms":" Awa ","genre":null})"));
    QCOMPARE(cachedRow(QStringLiteral("profile"), QStringLiteral("7")),
             json::serializeJson(boost::json::value(user.toJson())));
}

void TestProfileRepository::avatarIsOneFilePart()
{
    const QString path = m_fixture->folder.filePath(QStringLiteral("portrait.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\nbytes");
    file.close();
    m_server->setRoute("POST", QStringLiteral("/api/users/7/avatar"), ScriptedResponse::json(200, kUser));
    QCOMPARE(test::runTask(m_repository->uploadAvatar(7, path)).get().email, QStringLiteral("awa@club.fr"));
    const auto sent = m_server->requestsTo(QStringLiteral("/api/users/7/avatar")).constFirst();
    QVERIFY(sent.header("content-type").startsWith("multipart/form-data"));
    QVERIFY(sent.body.contains(R"(name="avatar"; filename="portrait.png")"));
    QVERIFY(sent.body.contains("\x89PNG\r\n\x1a\nbytes"));
    QVERIFY(cachedRow(QStringLiteral("profile"), QStringLiteral("7")));
}

void TestProfileRepository::passwordChangeSendsBothUntrimmed()
{
    const QString path = QStringLiteral("/api/users/7/change-password");
    m_server->setRoute("POST", path, ScriptedResponse::json(200, R"({"message":"ok"})"));
    QVERIFY(test::runTask(m_repository->changePassword(7, QStringLiteral(" old "), QStringLiteral("New1!pass ")))
                .succeeded());
    QCOMPARE(json::serializeJson(m_server->requestsTo(path).constFirst().jsonBody()),
             QByteArray(R"({"current_password":" old ","new_password":"New1!pass "})"));

    m_server->setRoute("POST", path, ScriptedResponse::json(422, R"({"message":"Mot de passe actuel incorrect"})"));
    const auto refused = test::runTask(m_repository->changePassword(7, QStringLiteral("x"), QStringLiteral("y")));
    QCOMPARE(refused.errorAs<Failure>()->message(), QStringLiteral("Mot de passe actuel incorrect"));
}

KELZA_TEST_GUILESS_MAIN(TestProfileRepository)
#include "tst_profile_repository.moc"
