#include "client_session.h"

#include "core/network/api_client.h"
#include "core/notifications/local_notifications_service.h"
#include "core/notifications/notification_platform.h"
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/data/messages_repository.h"
#include "platform/json/json_qt.h"
#include "platform/storage/storage_providers.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Records the alerts the client shows as "id|title|body".
class PrivateMessageAlerts final : public NotificationPlatform
{
public:
    explicit PrivateMessageAlerts(QStringList &shown)
        : m_shown(shown)
    { }

    QCoro::Task<> initialize(NotificationSettings) override { co_return; }
    QCoro::Task<> show(qint64 id, QString title, QString body) override
    {
        m_shown.append(QStringLiteral("%1|%2|%3").arg(id).arg(title, body));
        co_return;
    }

private:
    QStringList &m_shown;
};

// A client of the session's server signed in with that account; its user id.
qint64 signedInClient(ApiClient &api, const QString &email, const QString &password)
{
    const boost::json::object credentials{{"EmailOuTelephone", json::toJsonString(email)},
                                          {"pass", json::toJsonString(password)}};
    const auto answer = test::awaitTask(api.post<boost::json::object>(QStringLiteral("/auth/login"), credentials));
    api.setAuthToken(json::toQString(answer.data->at("token").as_string()));
    return answer.data->at("user").as_object().at("id").to_number<qint64>();
}

const MessageThread *threadWithUser(const QList<MessageThread> &threads, qint64 userId)
{
    for (const MessageThread &thread : threads) {
        if (thread.user.id == userId)
            return &thread;
    }
    return nullptr;
}

} // namespace

class TestPrivateMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void newMessagesAreAnnouncedOnceAndReadMarksClearTheCount()
    {
        ClientSession session;
        QStringList shown;
        auto alerts = std::make_shared<LocalNotificationsService>(
            [&shown] { return std::make_unique<PrivateMessageAlerts>(shown); });
        test::awaitTask(alerts->initialize());
        session.container().overrideWith(localNotificationsServiceProvider, alerts);
        auto preferences = session.container().read(preferencesStoreProvider);
        const qint64 managerId = signedInClient(session.api(), managerEmail, managerPassword);
        const std::shared_ptr<MessagesRepository> messages = session.container().read(messagesRepositoryProvider);

        // The first load of the demo manager, with unread messages, only remembers where it is.
        const QList<MessageThread> first = test::awaitTask(messages->threads(managerId));
        QVERIFY(first.size() >= 2);
        QVERIFY(std::any_of(first.cbegin(), first.cend(), [](const MessageThread &t) { return t.unreadCount > 0; }));
        QVERIFY(shown.isEmpty());
        const std::optional<QString> remembered = preferences->value(MessagesRepository::lastNotifiedKey);
        QVERIFY(remembered);

        // The administrator writes to the manager through the API.
        ApiClientOptions options;
        options.baseUrl = session.apiBaseUrl();
        ApiClient adminApi(std::make_shared<test::InMemoryCredentialStore>(), std::make_shared<test::VirtualSleeper>(),
                           options);
        const qint64 adminId = signedInClient(adminApi, adminEmail, adminPassword);
        const boost::json::object body{{"id_destinataire", managerId}, {"message", "Réunion demain à 9h."}};
        const auto sent = test::awaitTask(adminApi.post<boost::json::object>(QStringLiteral("/messages"), body));
        const qint64 sentId = sent.data->at("id").to_number<qint64>();

        const QList<MessageThread> second = test::awaitTask(messages->threads(managerId));
        QCOMPARE(shown, QStringList{QStringLiteral("%1|Aminata Diallo|Réunion demain à 9h.").arg(sentId + 100000)});
        QCOMPARE(preferences->value(MessagesRepository::lastNotifiedKey), QString::number(sentId));
        const MessageThread *withAdmin = threadWithUser(second, adminId);
        QVERIFY(withAdmin);
        QCOMPARE(withAdmin->lastMessage.id, sentId);
        QCOMPARE(withAdmin->unreadCount, 1);

        // A third load raises nothing new; marking the thread read clears its count.
        test::awaitTask(messages->markThreadRead(adminId));
        const QList<MessageThread> third = test::awaitTask(messages->threads(managerId));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(threadWithUser(third, adminId)->unreadCount, 0);
        QCOMPARE(threadWithUser(third, adminId)->lastMessage.statut, 1);
    }
};

KELZA_TEST_MAIN(TestPrivateMessages)
#include "tst_private_messages.moc"
