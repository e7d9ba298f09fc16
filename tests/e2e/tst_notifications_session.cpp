#include "client_session.h"
#include "shown_screen.h"

#include "core/notifications/local_notifications_service.h"
#include "core/notifications/notification_platform.h"
#include "core/sync/sync_service.h"
#include "features/auth/application/auth_providers.h"
#include "features/notifications/application/notifications_providers.h"
#include "features/notifications/presentation/notifications_list_screen.h"
#include "platform/providers/subscription.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Records the titles of the desktop alerts the client shows.
class NotificationAlerts final : public NotificationPlatform
{
public:
    explicit NotificationAlerts(QStringList &shown)
        : m_shown(shown)
    { }

    QCoro::Task<> initialize(NotificationSettings) override { co_return; }
    QCoro::Task<> show(qint64, QString title, QString) override
    {
        m_shown.append(title);
        co_return;
    }

private:
    QStringList &m_shown;
};

QWidget *notificationCard(QWidget *screen, qint64 id)
{
    for (QWidget *card : screen->findChildren<QWidget *>(QStringLiteral("notificationCard")))
        if (card->isVisible() && card->property("notificationId").toLongLong() == id)
            return card;
    return nullptr;
}

// The id of the manager's notification titled `title` on the server.
qint64 notificationTitled(ClientSession &session, const QString &title)
{
    const std::optional<QJsonObject> found =
        session.server().store().findFirst(QStringLiteral("notifications"), [&title](const QJsonObject &n) {
            return n.value(QStringLiteral("titre")).toString() == title;
        });
    return found ? found->value(QStringLiteral("id")).toInteger() : 0;
}

bool isReadOnServer(ClientSession &session, qint64 id)
{
    const std::optional<QJsonObject> found = session.server().store().find(QStringLiteral("notifications"), id);
    return found && found->value(QStringLiteral("statut_lecture")).toString() == QLatin1String("lu");
}

QString bannerText(QWidget *screen)
{
    for (const QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("bannerText")))
        if (label->isVisible())
            return label->text();
    return {};
}

template<typename Widget = ui::Button>
Widget *visibleChild(QWidget *root, const QString &name)
{
    for (Widget *widget : root->findChildren<Widget *>(name))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

// A POST to the local server outside the client; the answer's status, 0 when none came.
int postToServer(ClientSession &session, const QString &path)
{
    QNetworkAccessManager network;
    const QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(session.server().port()).arg(path)));
    const std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray()));
    if (!QTest::qWaitFor([&reply] { return reply->isFinished(); }, networkTimeout))
        return 0;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

class TestNotificationsSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The demo manager reads a notification, follows its link, answers the pending proposal
    // and marks everything read; the unread count follows each step, and a notification the
    // server adds later raises one desktop alert at the next sync.
    void managerReadsAnswersAndClearsNotifications()
    {
        QStringList alerts;
        auto alertService = std::make_shared<LocalNotificationsService>(
            [&alerts] { return std::make_unique<NotificationAlerts>(alerts); });
        test::awaitTask(alertService->initialize());
        ClientSession session({notificationsSyncResource}, [&alertService](ProviderContainer &container) {
            container.overrideWith(localNotificationsServiceProvider, alertService);
        });
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        QTRY_VERIFY_WITH_TIMEOUT(session.endedSyncRuns() >= 1, networkTimeout);
        auto unread = session.container().listen(unreadNotificationsCountProvider, [](const AsyncValue<int> &) {});
        auto unreadCount = [&unread] { return unread.read().hasValue() ? unread.read().value() : -1; };
        QTRY_COMPARE_WITH_TIMEOUT(unreadCount(), 5, networkTimeout);
        QVERIFY(alerts.isEmpty());

        Navigation(session.container()).go(QStringLiteral("/notifications"));
        NotificationsListScreen *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shown<NotificationsListScreen>(&root)), networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(bannerText(screen), QStringLiteral("5 notification(s) non lue(s)"), networkTimeout);

        // Expanding an unread notification marks it read; "Voir" opens its match.
        const qint64 scheduled = notificationTitled(session, QStringLiteral("Match programmé"));
        QWidget *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = notificationCard(screen, scheduled)), networkTimeout);
        Q_EMIT qobject_cast<ui::Card *>(card)->clicked();
        QTRY_VERIFY_WITH_TIMEOUT(isReadOnServer(session, scheduled), networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(unreadCount(), 4, networkTimeout);
        ui::Button *voir = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((voir = visibleChild(screen, QStringLiteral("openLink"))), networkTimeout);
        QTest::mouseClick(voir, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(session.location().startsWith(QStringLiteral("/matches/")), networkTimeout);
        Navigation(session.container()).pop();
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/notifications"), networkTimeout);

        // The pending proposal, accepted.
        const qint64 proposal = notificationTitled(session, QStringLiteral("Proposition de match amical"));
        QTRY_VERIFY_WITH_TIMEOUT((card = notificationCard(screen, proposal)), networkTimeout);
        Q_EMIT qobject_cast<ui::Card *>(card)->clicked();
        ui::Button *accept = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((accept = visibleChild(screen, QStringLiteral("acceptProposition"))), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(accept->isEnabled(), networkTimeout);
        QTest::mouseClick(accept, Qt::LeftButton);
        // Once answered, the detail read again shows it accepted: only "Refuser" stays usable.
        auto answered = [screen] {
            const ui::Button *accepting = visibleChild(screen, QStringLiteral("acceptProposition"));
            const ui::Button *refusing = visibleChild(screen, QStringLiteral("refuseProposition"));
            return accepting && refusing && !accepting->isEnabled() && refusing->isEnabled();
        };
        QTRY_VERIFY_WITH_TIMEOUT(answered(), networkTimeout);
        const qint64 propositionId = session.server()
                                         .store()
                                         .find(QStringLiteral("notifications"), proposal)
                                         ->value(QStringLiteral("id_proposition"))
                                         .toInteger();
        QCOMPARE(session.server()
                     .store()
                     .find(QStringLiteral("propositions"), propositionId)
                     ->value(QStringLiteral("statut"))
                     .toInt(),
                 1);
        QTRY_COMPARE_WITH_TIMEOUT(unreadCount(), 3, networkTimeout);

        // Everything marked read.
        QTest::mouseClick(visibleChild(screen, QStringLiteral("markAllAction")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(unreadCount(), 0, networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(bannerText(screen), QStringLiteral("Toutes vos notifications sont lues"),
                                  networkTimeout);

        // A notification added on the server raises one alert at the next sync.
        const qint64 managerId = currentUserId(session.container().read(authNotifierProvider));
        QCOMPARE(postToServer(session, QStringLiteral("/__control/notify?user=%1").arg(managerId)), 200);
        test::awaitTask(session.container().read(syncServiceProvider)->syncNow());
        QTRY_COMPARE_WITH_TIMEOUT(alerts.size(), 1, networkTimeout);
    }
};

KELZA_TEST_MAIN(TestNotificationsSession)
#include "tst_notifications_session.moc"
