#include "client_session.h"
#include "features/messaging/presentation/chat_pane.h"
#include "features/messaging/presentation/chat_screen.h"
#include "features/messaging/presentation/widgets/chat_composer.h"
#include "features/messaging/presentation/widgets/chat_header.h"
#include "messaging_api.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/record_list.h"
#include "record_store.h"
#include "shared/paths/messaging_paths.h"
#include "shared/paths/players_paths.h"
#include "shown_screen.h"
#include "support/reply_wait.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// A POST of `body` to the API outside the client, with `token` when given; the JSON object
// answered.
QJsonObject chatServerPost(QNetworkAccessManager &network, const QString &url, const QJsonObject &body,
                           const QString &token = {})
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson());
    if (!test::awaitFinished(reply, networkTimeout))
        reply->abort();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

bool listsMessage(ChatPane *pane, qint64 id)
{
    for (const ChatBubble &bubble : pane->messages()->records())
        if (bubble.id == id)
            return true;
    return false;
}

// A user with a name who has never written with the user of `ownId`, and that name.
std::pair<qint64, QString> chatStrangerOf(const devserver::RecordStore &store, qint64 ownId)
{
    QSet<qint64> partners{ownId};
    for (const QJsonObject &message : store.all(devserver::MessagingApi::table)) {
        const qint64 from = message.value(QStringLiteral("id_expediteur")).toInteger();
        const qint64 to = message.value(QStringLiteral("id_destinataire")).toInteger();
        if (from == ownId || to == ownId)
            partners.insert(from == ownId ? to : from);
    }
    for (const QJsonObject &user : store.all(QStringLiteral("users"))) {
        const QString name = (user.value(QStringLiteral("prenoms")).toString() + QLatin1Char(' ') +
                              user.value(QStringLiteral("nom")).toString())
                                 .trimmed();
        if (const qint64 id = user.value(QStringLiteral("id")).toInteger(); !partners.contains(id) && !name.isEmpty())
            return {id, name};
    }
    return {0, {}};
}

} // namespace

class TestChatSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The demo manager writes to the administrator from the administrator's profile; the answer
    // shows at the next reading of the chat, and is read on the server only once the chat is
    // opened again.
    void answerShowsAtTheNextPoll()
    {
        ClientSession session;
        session.screenSleeper().setMode(test::VirtualSleeper::Mode::Manual);
        QVERIFY(session.signIn(managerEmail, managerPassword));
        const devserver::RecordStore &store = session.server().store();
        const auto userIdOf = [&store](const QString &email) {
            const auto user = store.findFirst(QStringLiteral("users"), [&email](const QJsonObject &candidate) {
                return candidate.value(QStringLiteral("email")).toString() == email;
            });
            return user ? user->value(QStringLiteral("id")).toInteger() : qint64(0);
        };
        const qint64 adminId = userIdOf(adminEmail);
        const qint64 managerId = userIdOf(managerEmail);
        QVERIFY(adminId && managerId);

        App &root = session.showRoot();
        Navigation(session.container()).go(players_paths::profile(adminId));
        QAbstractButton *messages = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((messages = root.findChild<QAbstractButton *>(QStringLiteral("messagesButton"))) &&
                                     messages->isVisible(),
                                 networkTimeout);
        QTest::mouseClick(messages, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), messaging_paths::privateChat(adminId), networkTimeout);
        ChatScreen *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shown<ChatScreen>(&root)), networkTimeout);
        ChatPane *pane = screen->pane();
        QTRY_COMPARE_WITH_TIMEOUT(pane->messages()->face(), ui::ListTemplate::Face::Data, networkTimeout);
        const qsizetype before = pane->messages()->records().size();

        pane->composer()->setText(QStringLiteral("  Bonjour, une question sur la Coupe.  "));
        QTest::mouseClick(pane->composer()->sendButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(pane->composer()->text(), QString(), networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(pane->messages()->records().size(), before + 1, networkTimeout);
        const auto sent = store.findFirst(devserver::MessagingApi::table, [](const QJsonObject &message) {
            return message.value(QStringLiteral("message")).toString() ==
                QStringLiteral("Bonjour, une question sur la Coupe.");
        });
        QVERIFY(sent);
        QCOMPARE(sent->value(QStringLiteral("id_expediteur")).toInteger(), managerId);
        QCOMPARE(sent->value(QStringLiteral("id_destinataire")).toInteger(), adminId);

        // The administrator answers through the API.
        QNetworkAccessManager network;
        const QJsonObject login =
            chatServerPost(network, session.apiBaseUrl() + QStringLiteral("/auth/login"),
                           {{QStringLiteral("EmailOuTelephone"), adminEmail}, {QStringLiteral("pass"), adminPassword}});
        const QString adminToken = login.value(QStringLiteral("token")).toString();
        QVERIFY(!adminToken.isEmpty());
        const QJsonObject answer = chatServerPost(network, session.apiBaseUrl() + QStringLiteral("/messages"),
                                                  {{QStringLiteral("id_destinataire"), managerId},
                                                   {QStringLiteral("message"), QStringLiteral("Je vous écoute.")}},
                                                  adminToken);
        const qint64 answerId = answer.value(QStringLiteral("id")).toInteger();
        QVERIFY(answerId > 0);

        QVERIFY(!listsMessage(pane, answerId));
        session.screenSleeper().advance(ChatPane::kPollPeriod);
        QTRY_VERIFY_WITH_TIMEOUT(listsMessage(pane, answerId), networkTimeout);
        const auto unread = [&store, answerId] {
            return store.find(devserver::MessagingApi::table, answerId)->value(QStringLiteral("statut")).toInt();
        };
        QCOMPARE(unread(), 0);

        // Opened again, the chat marks it read.
        Navigation(session.container()).pop();
        QTRY_VERIFY_WITH_TIMEOUT(!shown<ChatScreen>(&root), networkTimeout);
        QCOMPARE(unread(), 0);
        Navigation(session.container()).open(messaging_paths::privateChat(adminId));
        QTRY_VERIFY_WITH_TIMEOUT(shown<ChatScreen>(&root), networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(unread(), 1, networkTimeout);
    }

    // Opened from the profile of someone never written to, the chat is headed with their name
    // at once, not with their number.
    void chatFromAProfileNamesThePerson()
    {
        ClientSession session;
        session.screenSleeper().setMode(test::VirtualSleeper::Mode::Manual);
        QVERIFY(session.signIn(managerEmail, managerPassword));
        const devserver::RecordStore &store = session.server().store();
        const auto manager = store.findFirst(QStringLiteral("users"), [](const QJsonObject &user) {
            return user.value(QStringLiteral("email")).toString() == managerEmail;
        });
        QVERIFY(manager);
        const auto [strangerId, strangerName] = chatStrangerOf(store, manager->value(QStringLiteral("id")).toInteger());
        QVERIFY(strangerId > 0);

        App &root = session.showRoot();
        Navigation(session.container()).go(players_paths::profile(strangerId));
        QAbstractButton *messages = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((messages = root.findChild<QAbstractButton *>(QStringLiteral("messagesButton"))) &&
                                     messages->isVisible(),
                                 networkTimeout);
        QTest::mouseClick(messages, Qt::LeftButton);
        ChatScreen *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shown<ChatScreen>(&root)), networkTimeout);
        ChatPane *pane = screen->pane();
        QCOMPARE(pane->header()->title(), strangerName);
        QTRY_COMPARE_WITH_TIMEOUT(pane->messages()->face(), ui::ListTemplate::Face::Empty, networkTimeout);
        QCOMPARE(pane->header()->title(), strangerName);
    }
};

KELZA_TEST_MAIN(TestChatSession)
#include "tst_chat_session.moc"
