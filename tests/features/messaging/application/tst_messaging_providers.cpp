/*
 * Runs the messaging providers over a loopback server, with the stores and alerts replaced by test
 * doubles. Each test builds its own MessagingContainer; those that load data script the server's
 * routes first, then subscribe with listen and wait with the QTRY macros while the event loop
 * carries the request. Results are read from the subscription, and side effects from the server's
 * request log, the preferences and the alert counter. A route has to be set before the
 * subscription or state change that triggers the load.
 */
#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/notifications/local_notifications_service.h"
#include "core/notifications/notification_platform.h"
#include "features/auth/application/auth_notifier.h"
#include "features/auth/application/auth_providers.h"
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/data/messages_repository.h"
#include "platform/providers/provider_container.h"
#include "platform/storage/storage_providers.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// Counts the alerts it is asked to show.
class CountedAlerts final : public NotificationPlatform
{
public:
    explicit CountedAlerts(int &count)
        : m_count(count)
    { }

    // Both overrides are coroutines that finish without suspending, so the count has already risen
    // when show returns its task.
    QCoro::Task<> initialize(NotificationSettings) override { co_return; }
    QCoro::Task<> show(qint64, QString, QString) override
    {
        ++m_count;
        co_return;
    }

private:
    // The object goes to the service as a unique_ptr, out of the tests' reach, so the count is
    // kept outside it. The counter must outlive this object.
    int &m_count;
};

// The application's providers over the loopback server, in-memory stores and counted alerts.
struct MessagingContainer
{
    // The factory below captures this, and the alerts it makes refer to shown. A
    // MessagingContainer therefore has to stay where it was built: a copy would leave the service
    // pointing at the first object.
    MessagingContainer()
    {
        alerts = std::make_shared<LocalNotificationsService>([this] { return std::make_unique<CountedAlerts>(shown); });
        // Awaited here so that the service is ready before the container can hand it to a
        // provider.
        test::awaitTask(alerts->initialize());
        container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(credentials));
        container.overrideWith(preferencesStoreProvider, std::shared_ptr<PreferencesStore>(preferences));
        container.overrideWith(localNotificationsServiceProvider, alerts);
        container.overrideWith(
            appDatabaseProvider,
            std::make_shared<AppDatabase>([path = folder.filePath(QStringLiteral("db.sqlite"))] { return path; }));
        container.overrideWith(apiClientProvider, test::loopbackApiClient(server, credentials));
    }

    int requestsTo(const QString &path) const { return int(server.requestsTo(path).size()); }

    // Members are destroyed from the bottom up, so the container goes first, while the alert
    // counter, the stores, the server and the folder still exist. Keep container last and shown
    // above alerts.
    test::TemporaryFolder folder;
    test::LoopbackServer server;
    std::shared_ptr<test::InMemoryCredentialStore> credentials = std::make_shared<test::InMemoryCredentialStore>();
    std::shared_ptr<test::InMemoryPreferencesStore> preferences = std::make_shared<test::InMemoryPreferencesStore>();
    int shown = 0;
    std::shared_ptr<LocalNotificationsService> alerts;
    ProviderContainer container;
};

// A list of one thread whose last message, with the given id, goes from user 5 to user 2 with
// statut 0. User 2 is the one who signs in below, so for him it is an incoming message.
QByteArray receivedThread(qint64 id)
{
    return R"([{"user":{"id":5},"last_message":{"id":)" + QByteArray::number(id) +
        R"(,"id_expediteur":5,"id_destinataire":2,"message":"Salut","statut":0}}])";
}

// A null QByteArray gives a JSON null. An empty but non-null one would give an empty text instead,
// hence isNull and not isEmpty.
QByteArray groupMessageAt(qint64 id, const QByteArray &createdAt)
{
    const QByteArray date = createdAt.isNull() ? QByteArray("null") : '"' + createdAt + '"';
    return R"({"id":)" + QByteArray::number(id) +
        R"(,"id_utilisateur":2,"id_conversation":7,"message":"m",)"
        R"("created_at":)" +
        date + "}";
}

} // namespace

class TestMessagingProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void groupMessagesInCreationOrder_data()
    {
        QTest::addColumn<QList<QByteArray>>("answered");
        QTest::addColumn<QList<qint64>>("order");
        QTest::newRow("one day, times of day")
            << QList<QByteArray>{groupMessageAt(1, "2026-12-16T18:05:00Z"), groupMessageAt(2, "2026-12-16T09:30:00Z")}
            << QList<qint64>{2, 1};
        // A null date sorts before the texts, so 2 leads, followed by 3 from the 15th and 1 from
        // the 16th.
        QTest::newRow("missing dates first")
            << QList<QByteArray>{groupMessageAt(1, "2026-12-16T09:30:00Z"), groupMessageAt(2, QByteArray()),
                                 groupMessageAt(3, "2026-12-15T23:59:00Z")}
            << QList<qint64>{2, 3, 1};
        // Needs a stable sort. 9, 4, 6 is neither ascending nor descending, so a tie broken by id
        // would show.
        QTest::newRow("equal texts keep the server's order")
            << QList<QByteArray>{groupMessageAt(9, "2026-12-16T09:30:00Z"), groupMessageAt(4, "2026-12-16T09:30:00Z"),
                                 groupMessageAt(6, "2026-12-16T09:30:00Z")}
            << QList<qint64>{9, 4, 6};
        QTest::newRow("server order reversed")
            << QList<QByteArray>{groupMessageAt(3, "2026-12-16T10:00:00Z"), groupMessageAt(2, "2026-12-15T10:00:00Z"),
                                 groupMessageAt(1, "2026-12-14T10:00:00Z")}
            << QList<qint64>{1, 2, 3};
        // Compared as texts, not as dates: a later instant written with an offset sorts first.
        QTest::newRow("texts, not instants") << QList<QByteArray>{groupMessageAt(1, "2026-12-16T09:00:00Z"),
                                                                  groupMessageAt(2, "2026-12-16T08:30:00-02:00")}
                                             << QList<qint64>{2, 1};
    }
    // In the last row 08:30 at offset -02:00 is 10:30 UTC, later than 09:00Z, yet its text is the
    // smaller one and message 2 comes first.
    void groupMessagesInCreationOrder()
    {
        QFETCH(QList<QByteArray>, answered);
        QFETCH(QList<qint64>, order);
        MessagingContainer f;
        f.server.setRoute("GET", QStringLiteral("/api/conversations/7/messages"),
                          ScriptedResponse::json(200, "{\"data\":[" + answered.join(',') + "]}"));
        auto messages = f.container.listen(groupMessagesProvider(7), [](const AsyncValue<QList<GroupMessage>> &) {});
        QTRY_VERIFY(messages.read().hasValue());
        QList<qint64> ids;
        for (const GroupMessage &message : messages.read().value())
            ids.append(message.id);
        QCOMPARE(ids, order);
    }

    void anEqualDirectoryQueryFetchesAgain()
    {
        MessagingContainer f;
        f.server.setRoute("GET", QStringLiteral("/api/conversations/discover"),
                          ScriptedResponse::json(200, R"({"data":[]})"));
        auto directory = f.container.listen(groupDirectoryProvider, [](const AsyncValue<QList<Conversation>> &) {});
        QTRY_VERIFY(directory.read().hasValue());
        QCOMPARE(f.requestsTo(QStringLiteral("/api/conversations/discover")), 1);

        const auto query = f.container.read(groupDirectoryQueryProvider.notifier());
        // copyWith without arguments yields an equal query. setState must still make the directory
        // load again; skipping equal states would leave the count at 1.
        query->setState(query->state().copyWith());
        QTRY_COMPARE(f.requestsTo(QStringLiteral("/api/conversations/discover")), 2);
        // The server counts a request on arrival, before the client has handled the answer.
        // Waiting for the end of this load keeps it from overlapping the next one.
        QTRY_VERIFY(!directory.read().isLoading());

        query->setState(query->state().copyWith(QStringLiteral("Staff"), true));
        QTRY_COMPARE(f.requestsTo(QStringLiteral("/api/conversations/discover")), 3);
        QCOMPARE(f.server.requestsTo(QStringLiteral("/api/conversations/discover")).last().query.query(),
                 QStringLiteral("search=Staff&order=desc"));
    }

    void theDirectoryQueryIsForgottenOnceNobodyWatchesIt()
    {
        MessagingContainer f;
        {
            // This subscription ends with the block, and nobody watches the query from then on.
            auto watched = f.container.listen(groupDirectoryQueryProvider, [](const GroupDirectoryQuery &) {});
            QCOMPARE(watched.read().search, QString());
            QCOMPARE(watched.read().descending, false);
            const auto query = f.container.read(groupDirectoryQueryProvider.notifier());
            query->setState(query->state().copyWith(QStringLiteral("Parents"), true));
            QCOMPARE(watched.read().search, QStringLiteral("Parents"));
        }
        // Gives the event loop a turn, so that a disposal deferred to it is done before the
        // provider is watched again. The new subscription then starts from the default query, not
        // from Parents in descending order.
        QCoreApplication::processEvents();
        auto again = f.container.listen(groupDirectoryQueryProvider, [](const GroupDirectoryQuery &) {});
        QCOMPARE(again.read().search, QString());
        QCOMPARE(again.read().descending, false);
    }

    void signingOutLoadsTheThreadsWithoutAlerts()
    {
        MessagingContainer f;
        f.server.setRoute(
            "POST", QStringLiteral("/api/auth/login"),
            ScriptedResponse::json(200, R"({"token":"t","user":{"id":2,"email":"c@club.ci","telephone":"07"}})"));
        f.server.setRoute("GET", QStringLiteral("/api/messages/threads"),
                          ScriptedResponse::json(200, receivedThread(9)));
        // Signing in comes before the subscription, so the login cannot reload the list and one
        // request has been made when the sign-out starts.
        const auto auth = f.container.read(authNotifierProvider.notifier());
        test::awaitTask(auth->login(QStringLiteral("c@club.ci"), QStringLiteral("secret")));

        auto threads = f.container.listen(messageThreadsProvider, [](const AsyncValue<QList<MessageThread>> &) {});
        QTRY_VERIFY(threads.read().hasValue() && !threads.read().isLoading());
        // The first load sets the mark at 9. It raises no alert either: the count of 0 checked at
        // the end covers both loads.
        QCOMPARE(f.preferences->value(MessagesRepository::lastNotifiedKey), QStringLiteral("9"));

        // A new message arrives, then the user signs out: the list loads again, unannounced.
        f.server.setRoute("GET", QStringLiteral("/api/messages/threads"),
                          ScriptedResponse::json(200, receivedThread(12)));
        auth->forceLogout();
        QTRY_COMPARE(f.requestsTo(QStringLiteral("/api/messages/threads")), 2);
        // The list of the first load could satisfy hasValue alone, hence the second condition and
        // the check for id 12 below.
        QTRY_VERIFY(threads.read().hasValue() && !threads.read().isLoading());
        QCOMPARE(threads.read().value().first().lastMessage.id, 12);
        QCOMPARE(f.shown, 0);
        QCOMPARE(f.preferences->value(MessagesRepository::lastNotifiedKey), QStringLiteral("9"));
    }

    void privateThreadsAndSearchKeepTheServersOrder()
    {
        MessagingContainer f;
        f.server.setRoute(
            "GET", QStringLiteral("/api/messages/with/5"),
            ScriptedResponse::json(200,
                                   R"([{"id":8,"id_expediteur":5,"id_destinataire":2,"message":"b",)"
                                   R"("created_at":"2026-12-16T10:00:00Z"},{"id":3,"id_expediteur":2,)"
                                   R"("id_destinataire":5,"message":"a","created_at":"2026-12-15T10:00:00Z"}])"));
        f.server.setRoute("GET", QStringLiteral("/api/users"),
                          ScriptedResponse::json(200, R"({"data":[{"id":9,"nom":"Yao"},{"id":4,"nom":"Aka"}]})"));
        // Both answers are unsorted: message 8 with the later date comes before 3, and 9 Yao
        // before 4 Aka. The sort used for group messages would put 3 first, so looking at the
        // first element is enough to notice a reordering.
        auto thread = f.container.listen(privateThreadProvider(5), [](const AsyncValue<QList<Message>> &) {});
        auto users = f.container.listen(userSearchProvider(QStringLiteral("a")),
                                        [](const AsyncValue<QList<MessageParticipant>> &) {});
        QTRY_VERIFY(thread.read().hasValue() && users.read().hasValue());
        QCOMPARE(thread.read().value().first().id, 8);
        QCOMPARE(users.read().value().first().id, 9);
        QCOMPARE(f.server.requestsTo(QStringLiteral("/api/users")).first().query.query(), QStringLiteral("search=a"));
    }
};

KELZA_TEST_GUILESS_MAIN(TestMessagingProviders)
#include "tst_messaging_providers.moc"
