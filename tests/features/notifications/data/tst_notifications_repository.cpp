#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "core/notifications/local_notifications_service.h"
#include "core/notifications/notification_platform.h"
#include "features/notifications/data/notifications_repository.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/repository_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_clock.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// Records the alerts it is asked to show; fails the alert whose id it is told to.
class RecordingPlatform final : public NotificationPlatform
{
public:
    explicit RecordingPlatform(QStringList &shown, qint64 failingId)
        : m_shown(shown)
        , m_failingId(failingId)
    { }

    QCoro::Task<> initialize(NotificationSettings) override { co_return; }

    QCoro::Task<> show(qint64 id, QString title, QString body) override
    {
        if (id == m_failingId)
            throw NotificationError(QStringLiteral("refused"));
        m_shown.append(QStringLiteral("%1|%2|%3").arg(id).arg(title, body));
        co_return;
    }

private:
    QStringList &m_shown;
    qint64 m_failingId;
};

boost::json::object objectOf(const QByteArray &text)
{
    return json::parseJson(text).as_object();
}

QList<boost::json::object> itemsOf(const QByteArray &array)
{
    const boost::json::value parsed = json::parseJson(array);
    QList<boost::json::object> items;
    for (const boost::json::value &item : parsed.as_array())
        items.append(item.as_object());
    return items;
}

// The repository over a store in a temporary folder, a client of the loopback server
// (or of a closed port) and an alert service that records what it shows.
struct Fixture : test::RepositoryFixture
{
    explicit Fixture(bool reachable = true, qint64 failingAlert = -1)
        : RepositoryFixture(reachable, QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC))
        , alerts([this, failingAlert] { return std::make_unique<RecordingPlatform>(shown, failingAlert); })
        , repository(database, *api, preferences, alerts, &clock)
    {
        test::awaitTask(alerts.initialize());
    }

    void cache(const QByteArray &record)
    {
        const boost::json::object object = objectOf(record);
        RepositoryFixture::cache(QStringLiteral("notification"), QString::number(object.at("id").as_int64()), record);
    }

    boost::json::object cached(const QString &id)
    {
        const auto row = RepositoryFixture::cached(QStringLiteral("notification"), id);
        return row ? objectOf(row->data) : boost::json::object();
    }

    std::optional<QString> lastNotified() const { return preferences.value(NotificationsRepository::lastNotifiedKey); }

    test::InMemoryPreferencesStore preferences;
    QStringList shown;
    LocalNotificationsService alerts;
    NotificationsRepository repository;
};

QString longText(int length)
{
    return QString(length, QLatin1Char('x'));
}

} // namespace

class TestNotificationsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void alertsForNewItems_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<QString>("storedAfter");

        QTest::newRow("first run only stores the highest id")
            << QString() << QByteArray(R"([{"id":3,"titre":"a"},{"id":9,"titre":"b"},{"id":5,"titre":"c"}])")
            << QStringList{} << "9";
        QTest::newRow("ascending order, read ones skipped")
            << "4"
            << QByteArray(R"([{"id":7,"titre":"sept","contenu":"c7"},{"id":5,"titre":"cinq","statut_lecture":"lu"},)"
                          R"({"id":6,"titre":"six","statut_lecture":"Lu"},{"id":3,"titre":"old"}])")
            << QStringList{"6|six|", "7|sept|c7"} << "7";
        QTest::newRow("no title, body from the publication")
            << "1" << QByteArray(R"([{"id":2,"titre":null,"contenu_publication":"pub"}])")
            << QStringList{"2|Nouvelle notification|pub"} << "2";
        QTest::newRow("empty title stays empty")
            << "1" << QByteArray(R"([{"id":2,"titre":"","contenu":"c"}])") << QStringList{"2||c"} << "2";
        QTest::newRow("every id at or below the stored one; a lower highest id is stored")
            << "50" << QByteArray(R"([{"id":3,"titre":"a"},{"id":50,"titre":"b"}])") << QStringList{} << "50";
        QTest::newRow("lower batch replaces the stored id")
            << "50" << QByteArray(R"([{"id":4,"titre":"a"}])") << QStringList{} << "4";
        QTest::newRow("missing id counts as 0")
            << "0" << QByteArray(R"([{"titre":"none"},{"id":1,"titre":"one"}])") << QStringList{"1|one|"} << "1";
    }
    void alertsForNewItems()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, items);
        QFETCH(QStringList, alerts);
        QFETCH(QString, storedAfter);
        Fixture f;
        if (!stored.isNull())
            f.preferences.setValue(NotificationsRepository::lastNotifiedKey, stored);
        test::awaitTask(f.repository.notifyNewItems(itemsOf(items)));
        QCOMPARE(f.shown, alerts);
        QCOMPARE(f.lastNotified(), storedAfter);
    }

    void alertBodyIsCutAt140_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("body");
        QTest::newRow("140 whole") << 140 << longText(140);
        QTest::newRow("141 cut") << 141 << longText(140) + QStringLiteral("…");
    }
    void alertBodyIsCutAt140()
    {
        QFETCH(int, length);
        QFETCH(QString, body);
        Fixture f;
        f.preferences.setValue(NotificationsRepository::lastNotifiedKey, QStringLiteral("1"));
        boost::json::object item{{"id", 2}, {"titre", "t"}, {"contenu", longText(length).toStdString()}};
        test::awaitTask(f.repository.notifyNewItems({item}));
        QCOMPARE(f.shown, QStringList{QStringLiteral("2|t|") + body});
    }

    void emptyBatchChangesNothing()
    {
        Fixture f;
        test::awaitTask(f.repository.notifyNewItems({}));
        QVERIFY(!f.lastNotified());
    }

    void anErrorEndsTheHookWithoutStoring()
    {
        Fixture textId;
        textId.preferences.setValue(NotificationsRepository::lastNotifiedKey, QStringLiteral("1"));
        const auto badId = test::runTask(textId.repository.notifyNewItems(itemsOf(R"([{"id":"5","titre":"t"}])")));
        QVERIFY(badId.threw<json::JsonTypeError>());
        QCOMPARE(textId.lastNotified(), QStringLiteral("1"));

        Fixture failing(true, 3);
        failing.preferences.setValue(NotificationsRepository::lastNotifiedKey, QStringLiteral("1"));
        const auto refused = test::runTask(failing.repository.notifyNewItems(
            itemsOf(R"([{"id":2,"titre":"a"},{"id":3,"titre":"b"},{"id":4,"titre":"c"}])")));
        QVERIFY(refused.threw<NotificationError>());
        QCOMPARE(failing.shown, QStringList{"2|a|"});
        QCOMPARE(failing.lastNotified(), QStringLiteral("1"));
    }

    void unreadCount_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("count") << QByteArray(R"({"count":7})") << 7;
        QTest::newRow("fraction dropped") << QByteArray(R"({"count":3.9})") << 3;
        QTest::newRow("no count") << QByteArray(R"({})") << 0;
        QTest::newRow("null count") << QByteArray(R"({"count":null})") << 0;
        QTest::newRow("empty answer") << QByteArray() << 0;
    }
    void unreadCount()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        Fixture f;
        f.server.setRoute("GET", QStringLiteral("/api/notifications/unread-count"),
                          body.isEmpty() ? ScriptedResponse::empty(200) : ScriptedResponse::json(200, body));
        QCOMPARE(test::awaitTask(f.repository.unreadCount()), count);
    }

    void unreadCountFailures()
    {
        Fixture f;
        f.server.setRoute("GET", QStringLiteral("/api/notifications/unread-count"),
                          ScriptedResponse::json(200, R"({"count":"5"})"));
        QVERIFY(test::runTask(f.repository.unreadCount()).threw<json::JsonTypeError>());
        f.server.setRoute("GET", QStringLiteral("/api/notifications/unread-count"),
                          ScriptedResponse::json(500, R"({"message":"boom"})"));
        QVERIFY(test::runTask(f.repository.unreadCount()).threw<http::TransportError>());
    }

    void fetchDetail()
    {
        Fixture f;
        f.server.setRoute("GET", QStringLiteral("/api/notifications/4"),
                          ScriptedResponse::json(200, R"({"id":4,"titre":"Match"})"));
        QCOMPARE(test::awaitTask(f.repository.fetchDetail(4)).titre, QStringLiteral("Match"));
        QVERIFY(test::awaitTask(f.database.allOfType(QStringLiteral("notification"))).isEmpty());

        f.server.setRoute("GET", QStringLiteral("/api/notifications/5"),
                          ScriptedResponse::json(404, R"({"message":"Introuvable"})"));
        const auto missing = test::runTask(f.repository.fetchDetail(5));
        QCOMPARE(missing.errorAs<Failure>()->message(), QStringLiteral("Introuvable"));
        QCOMPARE(missing.errorAs<Failure>()->statusCode(), 404);

        f.server.setRoute("GET", QStringLiteral("/api/notifications/6"), ScriptedResponse::empty(200));
        QVERIFY(test::runTask(f.repository.fetchDetail(6)).threw<json::JsonTypeError>());
    }

    void markReadMarksTheCachedCopy()
    {
        Fixture f;
        f.server.setRoute("PUT", QStringLiteral("/api/notifications/4/read"), ScriptedResponse::json(200, "{}"));
        f.server.setRoute("PUT", QStringLiteral("/api/notifications/9/read"), ScriptedResponse::json(200, "{}"));
        f.cache(R"({"id":4,"titre":"t","statut_lecture":"non lu"})");

        test::awaitTask(f.repository.markRead(4));
        const boost::json::object read = f.cached(QStringLiteral("4"));
        QCOMPARE(read.at("_read_local"), boost::json::value(true));
        QCOMPARE(read.size(), 17u);
        QVERIFY(AppNotification::fromJson(read).isRead());

        test::awaitTask(f.repository.markRead(9));
        QCOMPARE(f.server.requestsTo(QStringLiteral("/api/notifications/9/read")).size(), 1);
        QVERIFY(!test::awaitTask(f.database.findOne(QStringLiteral("notification"), QStringLiteral("9"))));
    }

    void failedMarkReadLeavesTheCache()
    {
        Fixture f;
        f.server.setRoute("PUT", QStringLiteral("/api/notifications/4/read"),
                          ScriptedResponse::json(403, R"({"message":"non"})"));
        f.cache(R"({"id":4,"titre":"t"})");
        QVERIFY(test::runTask(f.repository.markRead(4)).threw<http::TransportError>());
        QCOMPARE(f.cached(QStringLiteral("4")), objectOf(R"({"id":4,"titre":"t"})"));
    }

    void markAllReadMarksEveryCachedCopy()
    {
        Fixture f;
        f.server.setRoute("PUT", QStringLiteral("/api/notifications/read-all"), ScriptedResponse::json(200, "{}"));
        f.cache(R"({"id":1,"titre":"a"})");
        f.cache(R"({"id":2,"titre":"b","statut_lecture":"lu"})");
        test::awaitTask(f.repository.markAllRead());
        for (const QString id : {QStringLiteral("1"), QStringLiteral("2")})
            QCOMPARE(f.cached(id).at("_read_local"), boost::json::value(true));
        const auto rows = test::awaitTask(f.database.allOfType(QStringLiteral("notification")));
        for (const CachedEntity &row : rows)
            QCOMPARE(row.updatedAt, f.clock.now().toLocalTime());
    }

    void markAllReadUnreachableFailsAndChangesNoRow()
    {
        Fixture f(false);
        f.cache(R"({"id":1,"titre":"a"})");
        const auto before = test::awaitTask(f.database.allOfType(QStringLiteral("notification")));
        const auto outcome = test::runTask(f.repository.markAllRead());
        QVERIFY(outcome.threw<Failure>());
        QVERIFY(!outcome.errorAs<Failure>()->statusCode());
        QCOMPARE(test::awaitTask(f.database.allOfType(QStringLiteral("notification"))), before);
    }

    void respondToProposition_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("accept") << true << QByteArray(R"({"statut":1})");
        QTest::newRow("refuse") << false << QByteArray(R"({"statut":2})");
    }
    void respondToProposition()
    {
        QFETCH(bool, accept);
        QFETCH(QByteArray, body);
        Fixture f;
        f.server.setRoute("PUT", QStringLiteral("/api/propositions/8"), ScriptedResponse::json(200, "{}"));
        test::awaitTask(f.repository.respondToProposition(8, accept));
        const auto requests = f.server.requestsTo(QStringLiteral("/api/propositions/8"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().body, body);
    }
};

KELZA_TEST_GUILESS_MAIN(TestNotificationsRepository)
#include "tst_notifications_repository.moc"
