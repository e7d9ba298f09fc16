#include "app/startup.h"
#include "core/notifications/local_notifications_service.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTest>

using namespace kelza;

namespace {

class RefusingPlatform final : public NotificationPlatform
{
public:
    QCoro::Task<> initialize(NotificationSettings) override
    {
        throw NotificationError(QStringLiteral("ServiceUnknown"));
        co_return;
    }
    QCoro::Task<> show(qint64, QString, QString) override { co_return; }
};

class AcceptingPlatform final : public NotificationPlatform
{
public:
    QCoro::Task<> initialize(NotificationSettings) override { co_return; }
    QCoro::Task<> show(qint64, QString, QString) override { co_return; }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goesOnWithoutNotifications()
    {
        LocalNotificationsService service([&] { return std::make_unique<RefusingPlatform>(); });
        QCOMPARE(QCoro::waitFor(startup::initializeNotifications(service)), false);
    }

    void initializesNotifications()
    {
        LocalNotificationsService service([&] { return std::make_unique<AcceptingPlatform>(); });
        QCOMPARE(QCoro::waitFor(startup::initializeNotifications(service)), true);
        QVERIFY(service.isInitialized());
    }

    void toolkitKeepsItsOwnLanguage()
    {
        startup::prepareToolkit();
        QCOMPARE(QLocale().language(), QLocale::English);
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("KELZA"));
    }

    void windowIconIsTheBrandingEmblem()
    {
        startup::prepareToolkit();
        const QIcon icon = QGuiApplication::windowIcon();
        QVERIFY(!icon.isNull());
        const QImage emblem(QStringLiteral(":/assets/branding/logo_emblem_transparent.png"));
        QCOMPARE(icon.pixmap(emblem.size()).toImage().convertToFormat(emblem.format()), emblem);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
