/*
 * Drives the messages repository against a scripted HTTP server on the loopback interface and
 * checks the requests it sends, how it reads answers, which exceptions it raises, and when loading
 * threads shows alerts. A fixture wires the repository to a client, in-memory preferences and a
 * recording alert sink. Tests script a route first, then run a repository coroutine to completion,
 * and finally inspect the result, the recorded requests, the shown alerts or the stored id.
 * Data-driven tests share one dispatcher that picks the operation by name, so a single test body
 * serves many operations.
 */
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "core/notifications/local_notifications_service.h"
#include "core/notifications/notification_platform.h"
#include "features/messaging/data/messages_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// Records the alerts it shows as "id|title|body"; refuses the one whose id it is told to.
class MessageAlertSink final : public NotificationPlatform
{
public:
    // Keeps a reference to the caller's list rather than a copy, so the list must outlive the
    // sink. This lets a test read the alerts without reaching the sink itself.
    MessageAlertSink(QStringList &shown, qint64 refusedId)
        : m_shown(shown)
        , m_refusedId(refusedId)
    { }

    // Has nothing to set up and ignores the settings; the co_return makes it a coroutine that
    // completes without waiting.
    QCoro::Task<> initialize(NotificationSettings) override { co_return; }

    // The refusal is tested before the append, so a refused alert leaves no trace in the list.
    QCoro::Task<> show(qint64 id, QString title, QString body) override
    {
        // Thrown inside a coroutine, the exception is held by the task and comes out where the
        // task is awaited, as a failure of a real platform would.
        if (id == m_refusedId)
            throw NotificationError(QStringLiteral("no notification daemon"));
        // Title and body go in through one two-argument call, which replaces both in a single
        // pass: a "%3" inside a title would stay as text.
        m_shown.append(QStringLiteral("%1|%2|%3").arg(id).arg(title, body));
        co_return;
    }

private:
    QStringList &m_shown;
    qint64 m_refusedId;
};

// The repository over a client of the loopback server (or of a closed port), in-memory
// preferences and an alert service that records what it shows.
struct MessagesFixture
{
    // The default refused id of -1 matches none of the alert ids expected here, which are 100000
    // plus a message id, so nothing is refused unless a test asks for it. The factory captures
    // this and reaches the list through it, so a fixture has to stay at the address where it was
    // built.
    explicit MessagesFixture(bool reachable = true, qint64 refusedAlert = -1)
        : api(reachable ? test::loopbackApiClient(server) : test::refusedApiClient())
        , alerts([this, refusedAlert] { return std::make_unique<MessageAlertSink>(shown, refusedAlert); })
        , repository(*api, preferences, alerts)
    {
        // Runs the service's initialization to its end before the test body starts, so no test has
        // to begin with it.
        test::awaitTask(alerts.initialize());
    }

    // Gives nullopt when the key was never written, which lets a test tell "nothing stored" from a
    // stored text.
    std::optional<QString> lastNotified() const { return preferences.value(MessagesRepository::lastNotifiedKey); }

    // Members are built in this order and destroyed in reverse, whatever the initializer list
    // says. The server must exist before the client made from it, the list before the alert
    // service whose sink refers to it, and the repository comes last because it is built from the
    // client, the preferences and the alerts.
    test::LoopbackServer server;
    std::shared_ptr<ApiClient> api;
    test::InMemoryPreferencesStore preferences;
    QStringList shown;
    LocalNotificationsService alerts;
    MessagesRepository repository;
};

// Runs one operation of the repository by name, its result dropped.
QCoro::Task<> runMessagesOperation(MessagesRepository &repository, QString operation)
{
    // No user id is passed, so the alert step stays out of the tests that go through here; it has
    // a test of its own.
    if (operation == u"threads")
        co_await repository.threads(std::nullopt);
    else if (operation == u"thread")
        co_await repository.thread(5);
    else if (operation == u"send")
        co_await repository.send(QStringLiteral("Bonjour « coach »"), 5);
    else if (operation == u"sendGroupMessage")
        co_await repository.sendGroupMessage(7, QStringLiteral("Salut"));
    else if (operation == u"fetchGroupMessages")
        co_await repository.fetchGroupMessages(7);
    else if (operation == u"byId")
        co_await repository.byId(42);
    else if (operation == u"searchUsers")
        co_await repository.searchUsers(QStringLiteral(" Koné "));
    else if (operation == u"searchUsers empty")
        co_await repository.searchUsers(QString());
    else if (operation == u"markThreadRead")
        co_await repository.markThreadRead(5);
    else
        co_await repository.markGroupRead(7);
}

// Ids 42 and 5 match the arguments used for byId and send in the dispatcher.
const QByteArray oneMessage = R"({"id":42,"id_expediteur":2,"id_destinataire":5,"message":"m"})";
const QByteArray oneGroupMessage = R"({"id":3,"id_utilisateur":2,"id_conversation":7,"message":"m"})";

// A received message of the thread list: id, sender, receiver, read state, sender's names, text.
QByteArray threadEntry(qint64 id, qint64 from, qint64 to, int statut, const QByteArray &senderNames,
                       const QString &text = QStringLiteral("Salut"))
{
    // A null byte array, not merely an empty one, stands for an absent sender and writes
    // "sender":null.
    const QByteArray sender =
        senderNames.isNull() ? QByteArray("null") : R"({"id":)" + QByteArray::number(from) + senderNames + "}";
    // User 2 is the reader in these tests, so the thread's user is whichever side is not 2: a
    // message from 2 to 5 gives user 5, and one from 5 to 2 gives 5 as well.
    return R"({"user":{"id":)" + QByteArray::number(from == 2 ? to : from) + R"(},"last_message":{"id":)" +
        QByteArray::number(id) + R"(,"id_expediteur":)" + QByteArray::number(from) + R"(,"id_destinataire":)" +
        QByteArray::number(to) + R"(,"message":")" + text.toUtf8() + R"(","statut":)" + QByteArray::number(statut) +
        R"(,"sender":)" + sender + R"(},"unread_count":1})";
}

// Spliced in after the sender's id, hence the leading comma. Alerts are expected to show it as
// "Yann Kouadio", first names before last name.
const QByteArray yann = R"(,"prenoms":"Yann","nom":"Kouadio")";

QByteArray threadList(const QList<QByteArray> &entries)
{
    return "[" + entries.join(',') + "]";
}

} // namespace

// Each slot with a matching "_data" slot runs once per row of that table; the others run once.
// Every test builds its own fixture, so requests, preferences and alerts do not carry over between
// rows.
class TestMessagesRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { test::prepareTestEnvironment(); }

    void requestOfEachOperation_data()
    {
        // Values in a row must follow the column order and have the exact column type. A bare
        // literal is stored as a QString, which is why the byte columns wrap theirs in QByteArray.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("answer");

        QTest::newRow("threads") << "threads" << QByteArray("GET") << "/api/messages/threads"
                                 << "" << QByteArray() << QByteArray("[]");
        QTest::newRow("thread") << "thread" << QByteArray("GET") << "/api/messages/with/5"
                                << "" << QByteArray() << QByteArray("[]");
        // Bodies are compared byte for byte, so key order, the lack of spaces and the unescaped
        // UTF-8 quotation marks are all part of what is expected.
        QTest::newRow("send") << "send" << QByteArray("POST") << "/api/messages"
                              << "" << QByteArray(R"({"id_destinataire":5,"message":"Bonjour « coach »"})")
                              << oneMessage;
        QTest::newRow("sendGroupMessage") << "sendGroupMessage" << QByteArray("POST") << "/api/conversations/7/messages"
                                          << "" << QByteArray(R"({"message":"Salut"})") << oneGroupMessage;
        // Group messages and users arrive in an object under "data", while threads and direct
        // messages arrive as a bare array.
        QTest::newRow("fetchGroupMessages")
            << "fetchGroupMessages" << QByteArray("GET") << "/api/conversations/7/messages"
            << "" << QByteArray() << QByteArray(R"({"data":[]})");
        QTest::newRow("byId") << "byId" << QByteArray("GET") << "/api/messages/42"
                              << "" << QByteArray() << oneMessage;
        // The search text is sent untrimmed: both spaces of " Koné " must appear as %20, and é as
        // its two UTF-8 bytes, %C3%A9.
        QTest::newRow("searchUsers") << "searchUsers" << QByteArray("GET") << "/api/users"
                                     << "search=%20Kon%C3%A9%20" << QByteArray() << QByteArray(R"({"data":[]})");
        QTest::newRow("searchUsers empty") << "searchUsers empty" << QByteArray("GET") << "/api/users"
                                           << "search=" << QByteArray() << QByteArray(R"({"data":[]})");
        QTest::newRow("markThreadRead") << "markThreadRead" << QByteArray("PUT") << "/api/messages/with/5/read"
                                        << "" << QByteArray() << QByteArray("{}");
        QTest::newRow("markGroupRead") << "markGroupRead" << QByteArray("PUT") << "/api/conversations/7/read"
                                       << "" << QByteArray() << QByteArray("{}");
    }
    void requestOfEachOperation()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, answer);
        MessagesFixture f;
        // The route is keyed by method and path only; the query is checked afterwards on the
        // recorded request.
        f.server.setRoute(method, path, ScriptedResponse::json(200, answer));
        test::awaitTask(runMessagesOperation(f.repository, operation));
        const auto requests = f.server.requests();
        // Exactly one request is allowed, so an extra call fails the test. A failed check leaves
        // the function, which also keeps first() from being called on an empty list.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, method);
        QCOMPARE(requests.first().path, path);
        // The fully encoded form is compared because a decoded one would hide how spaces and
        // accents were sent.
        QCOMPARE(requests.first().query.query(QUrl::FullyEncoded), query);
        QCOMPARE(requests.first().body, body);
    }

    void readsAnswers()
    {
        MessagesFixture f;
        f.server.setRoute("GET", QStringLiteral("/api/messages/with/5"),
                          ScriptedResponse::json(200,
                                                 "[" + oneMessage +
                                                     R"(,{"id":41,"id_expediteur":5,)"
                                                     R"("id_destinataire":2,"message":"avant"}])"));
        const QList<Message> thread = test::awaitTask(f.repository.thread(5));
        // Messages keep the order of the answer, 42 before 41.
        QCOMPARE(thread.size(), 2);
        QCOMPARE(thread.at(0).id, 42);
        QCOMPARE(thread.at(1).message, QStringLiteral("avant"));

        f.server.setRoute("GET", QStringLiteral("/api/users"),
                          ScriptedResponse::json(200,
                                                 R"({"data":[{"id":9,"nom":"Koné","prenoms":"Awa"},{"id":3}],)"
                                                 R"("total":2})"));
        const QList<MessageParticipant> users = test::awaitTask(f.repository.searchUsers(QStringLiteral("k")));
        // The second user has nothing but an id and is still read, so names are optional for a
        // participant.
        QCOMPARE(users.size(), 2);
        QCOMPARE(users.first().fullName(), QStringLiteral("Awa Koné"));

        // A single object is read as it is, never unwrapped.
        f.server.setRoute("POST", QStringLiteral("/api/conversations/7/messages"),
                          ScriptedResponse::json(200, R"({"message":)" + oneGroupMessage + "}"));
        // Wrapped this way, the top level has no ids and its "message" is an object instead of a
        // text, so reading fails. runTask hands back the outcome with its exception, where a plain
        // result is taken through awaitTask elsewhere.
        QVERIFY(test::runTask(f.repository.sendGroupMessage(7, QStringLiteral("m"))).threw<json::JsonTypeError>());
    }

    // Covers answers that mean "no items" without being an empty array: no body, a JSON null, and
    // a missing or null "data".
    void emptyListAnswers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("answer");
        // A null byte array asks for a response with no body at all, unlike the next row, whose
        // body is the four characters null.
        QTest::newRow("threads, empty body")
            << "threads" << QByteArray("GET") << "/api/messages/threads" << QByteArray();
        QTest::newRow("threads, null") << "threads" << QByteArray("GET") << "/api/messages/threads"
                                       << QByteArray("null");
        QTest::newRow("thread, empty body") << "thread" << QByteArray("GET") << "/api/messages/with/5" << QByteArray();
        QTest::newRow("group messages, no data")
            << "fetchGroupMessages" << QByteArray("GET") << "/api/conversations/7/messages" << QByteArray("{}");
        QTest::newRow("group messages, null data") << "fetchGroupMessages" << QByteArray("GET")
                                                   << "/api/conversations/7/messages" << QByteArray(R"({"data":null})");
        QTest::newRow("users, no data") << "searchUsers" << QByteArray("GET") << "/api/users"
                                        << QByteArray(R"({"total":0})");
    }
    void emptyListAnswers()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, answer);
        MessagesFixture f;
        // Turns the null marker of the table into a bodiless 200 response; any other value is
        // served as JSON.
        f.server.setRoute(method, path,
                          answer.isNull() ? ScriptedResponse::empty(200) : ScriptedResponse::json(200, answer));
        // The operations are called directly because the shared dispatcher drops the results this
        // test needs.
        if (operation == u"threads")
            QVERIFY(test::awaitTask(f.repository.threads(std::nullopt)).isEmpty());
        else if (operation == u"thread")
            QVERIFY(test::awaitTask(f.repository.thread(5)).isEmpty());
        else if (operation == u"fetchGroupMessages")
            QVERIFY(test::awaitTask(f.repository.fetchGroupMessages(7)).isEmpty());
        else
            QVERIFY(test::awaitTask(f.repository.searchUsers(QString())).isEmpty());
    }

    void malformedAnswersAreReadingErrors_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("answer");
        // The first thread is valid and the second is not: one bad element fails the whole load
        // rather than being skipped.
        QTest::newRow("one thread with a null last message")
            << "threads" << QByteArray("GET") << "/api/messages/threads"
            << threadList({threadEntry(4, 5, 2, 0, yann), R"({"user":{"id":6},"last_message":null})"});
        QTest::newRow("a thread element that is no object")
            << "threads" << QByteArray("GET") << "/api/messages/threads" << QByteArray("[3]");
        // The "data" wrapper is not accepted for threads, although group messages and users
        // require it.
        QTest::newRow("threads as an object")
            << "threads" << QByteArray("GET") << "/api/messages/threads" << QByteArray(R"({"data":[]})");
        QTest::newRow("a message without text") << "thread" << QByteArray("GET") << "/api/messages/with/5"
                                                << QByteArray(R"([{"id":1,"id_expediteur":5,"id_destinataire":2}])");
        // An object under "data" is an error, whereas a null there counts as an empty list.
        QTest::newRow("data that is no list") << "fetchGroupMessages" << QByteArray("GET")
                                              << "/api/conversations/7/messages" << QByteArray(R"({"data":{}})");
        // The text "9" is not converted to a number.
        QTest::newRow("a user id as text")
            << "searchUsers" << QByteArray("GET") << "/api/users" << QByteArray(R"({"data":[{"id":"9"}]})");
        // An empty body is fine for a list but not here, since there is no message to return.
        QTest::newRow("an empty message answer") << "byId" << QByteArray("GET") << "/api/messages/42" << QByteArray();
        QTest::newRow("a sent message without receiver") << "send" << QByteArray("POST") << "/api/messages"
                                                         << QByteArray(R"({"id":1,"id_expediteur":2,"message":"m"})");
    }
    void malformedAnswersAreReadingErrors()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, answer);
        MessagesFixture f;
        f.server.setRoute(method, path,
                          answer.isNull() ? ScriptedResponse::empty(200) : ScriptedResponse::json(200, answer));
        // The dispatcher may drop the result because only the exception matters.
        const auto outcome = test::runTask(runMessagesOperation(f.repository, operation));
        QVERIFY(outcome.threw<json::JsonTypeError>());
    }

    // Lists all nine operations, so a new one needs a row here as well as a branch in the
    // dispatcher.
    void transportErrorsBecomeFailures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("threads") << "threads";
        QTest::newRow("thread") << "thread";
        QTest::newRow("send") << "send";
        QTest::newRow("sendGroupMessage") << "sendGroupMessage";
        QTest::newRow("fetchGroupMessages") << "fetchGroupMessages";
        QTest::newRow("byId") << "byId";
        QTest::newRow("searchUsers") << "searchUsers";
        QTest::newRow("markThreadRead") << "markThreadRead";
        QTest::newRow("markGroupRead") << "markGroupRead";
    }
    void transportErrorsBecomeFailures()
    {
        QFETCH(QString, operation);
        // Points the client at a closed port, so the connection is refused before any HTTP
        // exchange.
        MessagesFixture f(false);
        const auto outcome = test::runTask(runMessagesOperation(f.repository, operation));
        // Checked first because the next lines dereference the pointer to the stored error; a
        // failed check returns before they run.
        QVERIFY(outcome.threw<Failure>());
        QCOMPARE(outcome.errorAs<Failure>()->message(),
                 QStringLiteral("Pas de connexion au serveur. Mode hors-ligne activé."));
        // No response arrived, so there is no status to report, in contrast to the 422 of a server
        // refusal.
        QCOMPARE(outcome.errorAs<Failure>()->statusCode(), std::nullopt);
    }

    void serverRefusalCarriesItsMessage()
    {
        MessagesFixture f;
        f.server.setRoute("POST", QStringLiteral("/api/messages"),
                          ScriptedResponse::json(422,
                                                 R"({"message":"Le message est vide.","errors":)"
                                                 R"({"message":["Le message est vide."]}})"));
        // The empty text is not stopped on the client: the failure carries the server's own status
        // and message.
        const auto outcome = test::runTask(f.repository.send(QString(), 5));
        QCOMPARE(outcome.errorAs<Failure>()->message(), QStringLiteral("Le message est vide."));
        QCOMPARE(outcome.errorAs<Failure>()->statusCode(), 422);
    }

    // The rows pin down one rule. Only messages received by the user count. Unread ones above the
    // stored id are alerted in ascending order, under 100000 plus the message id, and then the
    // highest received id is stored, read or not. A null "stored" means no earlier load, and a
    // null "storedAfter" means the key must still be absent.
    void alertsForNewMessages_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("threads");
        QTest::addColumn<std::optional<qint64>>("userId");
        QTest::addColumn<qint64>("refusedAlert");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<QString>("storedAfter");

        // Typed as the optional itself so that it matches the column's type; a plain 2 would be
        // stored as an int.
        const std::optional<qint64> me = 2;
        const QString longText(141, QLatin1Char('x'));
        // With nothing stored, both unread messages stay silent and only 9 is kept, so a first
        // load does not raise an alert for every old message.
        QTest::newRow("first load only stores the highest received id")
            << QString() << threadList({threadEntry(7, 5, 2, 0, yann), threadEntry(9, 6, 2, 0, yann)}) << me
            << qint64(-1) << QStringList{} << "9";
        QTest::newRow("an unread message above the stored id")
            << "7" << threadList({threadEntry(8, 5, 2, 0, yann)}) << me << qint64(-1)
            << QStringList{"100008|Yann Kouadio|Salut"} << "8";
        QTest::newRow("a read message above the stored id raises it silently")
            << "7" << threadList({threadEntry(8, 5, 2, 1, yann)}) << me << qint64(-1) << QStringList{} << "8";
        // Ids 20 and 21 are above 7, but both were sent by user 2, so there is no received id to
        // store.
        QTest::newRow("only sent messages: nothing changes")
            << "7" << threadList({threadEntry(20, 2, 5, 0, yann), threadEntry(21, 2, 6, 0, yann)}) << me << qint64(-1)
            << QStringList{} << "7";
        QTest::newRow("sent messages on a first load store nothing")
            << QString() << threadList({threadEntry(20, 2, 5, 0, yann)}) << me << qint64(-1) << QStringList{}
            << QString();
        QTest::newRow("no user id: nothing changes") << "7" << threadList({threadEntry(8, 5, 2, 0, yann)})
                                                     << std::optional<qint64>() << qint64(-1) << QStringList{} << "7";
        QTest::newRow("a sender without names")
            << "7" << threadList({threadEntry(8, 5, 2, 0, R"(,"prenoms":"","nom":null)")}) << me << qint64(-1)
            << QStringList{"100008|Nouveau message|Salut"} << "8";
        // With no name to show, the title falls back to a fixed text.
        QTest::newRow("no sender at all") << "7" << threadList({threadEntry(8, 5, 2, 0, QByteArray())}) << me
                                          << qint64(-1) << QStringList{"100008|Nouveau message|Salut"} << "8";
        // Marks the limit from below: 140 UTF-16 units pass unchanged, while the 141 of the next
        // row are cut to 140 and followed by an ellipsis.
        QTest::newRow("140 units whole") << "7"
                                         << threadList({threadEntry(8, 5, 2, 0, yann, QString(140, QLatin1Char('x')))})
                                         << me << qint64(-1)
                                         << QStringList{"100008|Yann Kouadio|" + QString(140, QLatin1Char('x'))} << "8";
        QTest::newRow("141 units cut") << "7" << threadList({threadEntry(8, 5, 2, 0, yann, longText)}) << me
                                       << qint64(-1)
                                       << QStringList{"100008|Yann Kouadio|" + longText.left(140) + QStringLiteral("…")}
                                       << "8";
        // With 10 stored, 15 and 12 are alerted as 12 then 15. Message 9 is not above 10, 30 was
        // sent by the user and 13 is already read. The highest received id, 15, is stored, not 30.
        QTest::newRow("several threads out of order, in ascending ids")
            << "10"
            << threadList({threadEntry(15, 6, 2, 0, R"(,"prenoms":"Awa")"), threadEntry(9, 7, 2, 0, yann),
                           threadEntry(30, 2, 8, 0, yann), threadEntry(12, 5, 2, 0, yann),
                           threadEntry(13, 9, 2, 1, yann)})
            << me << qint64(-1) << QStringList{"100012|Yann Kouadio|Salut", "100015|Awa|Salut"} << "15";
        // The stored id follows the batch and is not a running maximum: 12 is not above 50, so it
        // raises no alert, yet it replaces 50.
        QTest::newRow("a stored id above the batch is lowered")
            << "50" << threadList({threadEntry(12, 5, 2, 0, yann)}) << me << qint64(-1) << QStringList{} << "12";
        // Message 11 is shown, 12 is refused and 13 is never tried. The stored id stays at 10
        // although 11 was already shown, because storing comes after the last alert.
        QTest::newRow("a refused alert ends the step without storing")
            << "10"
            << threadList(
                   {threadEntry(11, 5, 2, 0, yann), threadEntry(12, 6, 2, 0, yann), threadEntry(13, 7, 2, 0, yann)})
            << me << qint64(100012) << QStringList{"100011|Yann Kouadio|Salut"} << "10";
    }
    void alertsForNewMessages()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, threads);
        QFETCH(std::optional<qint64>, userId);
        QFETCH(qint64, refusedAlert);
        QFETCH(QStringList, alerts);
        QFETCH(QString, storedAfter);
        MessagesFixture f(true, refusedAlert);
        // Seeds the key only when the row has a value, and does so before the load, which reads
        // it.
        if (!stored.isNull())
            f.preferences.setValue(MessagesRepository::lastNotifiedKey, stored);
        f.server.setRoute("GET", QStringLiteral("/api/messages/threads"), ScriptedResponse::json(200, threads));
        // Awaited for its value even in the refused-alert row, so a failing alert must not reach
        // the caller of threads().
        const QList<MessageThread> loaded = test::awaitTask(f.repository.threads(userId));
        // Each entry holds the quoted key "user" once, so counting it gives the number of threads
        // sent; none may be lost to the alert step.
        QCOMPARE(loaded.size(), threads.count("\"user\""));
        QCOMPARE(f.shown, alerts);
        // Maps a null text to nullopt, so a key that should be absent is not confused with one
        // holding an empty text.
        QCOMPARE(f.lastNotified(), storedAfter.isNull() ? std::nullopt : std::optional<QString>(storedAfter));
    }
};

// The test class is declared in a source file, not a header, so the moc output for its Q_OBJECT
// has to be included below it.
KELZA_TEST_GUILESS_MAIN(TestMessagesRepository)
#include "tst_messages_repository.moc"
