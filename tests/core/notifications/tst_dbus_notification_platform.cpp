// Runs on a private session bus (see CMakeLists.txt) where nothing is activatable: the
// notification daemon is a fake exported on a second connection of this process.

#include "core/notifications/dbus_notification_platform.h"
#include "core/notifications/local_notifications_service.h"
#include "support/test_main.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

#include <optional>

using namespace kelza;

namespace {

const QString daemonService = QStringLiteral("org.freedesktop.Notifications");
const QString daemonPath = QStringLiteral("/org/freedesktop/Notifications");

// Holds one Notify call as it arrived. The fields keep the order of the method's arguments because
// FakeDaemon fills them by position.
struct NotifyCall
{
    QString appName;
    uint replacesId;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout;
};

// Plays the notification daemon for as long as it lives: the constructor claims the bus name and
// the destructor gives it up, so the object's scope decides whether a daemon is present. The slots
// are exported under their C++ names and signatures, so changing one changes the D-Bus interface
// that callers see.
class FakeDaemon : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit FakeDaemon(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        // The object is exported before the name is claimed, so a caller that finds the name also
        // finds something behind it. The destructor undoes the two in the opposite order.
        m_bus.registerObject(daemonPath, this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(daemonService);
    }

    ~FakeDaemon() override
    {
        m_bus.unregisterService(daemonService);
        m_bus.unregisterObject(daemonPath);
    }

    QList<NotifyCall> calls;

public Q_SLOTS:
    // In the notification specification "body-markup" means that the daemon reads tags in the
    // body, which is why the text sent to it has to be escaped.
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("body-markup")}; }

    // Qt sends the returned value first and the reference parameters after it, which makes the
    // four texts of the reply.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        calls << NotifyCall{appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout};
        // A replacement keeps its identifier, and a new notification gets the next one, starting
        // at 101. The result is never the 0 that stands for "replaces nothing".
        return replacesId != 0 ? replacesId : ++m_lastId;
    }

private:
    QDBusConnection m_bus;
    uint m_lastId = 100;
};

// Turns a NotificationError into its text and success into an empty optional, so tests can compare
// outcomes as values. Exceptions of other types pass through and are not mistaken for a platform
// error.
QCoro::Task<std::optional<QString>> errorOfInDbusNotificationPlatform(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (const NotificationError &error) {
        co_return QString::fromStdString(error.what());
    }
    co_return std::nullopt;
}

// Waits by running an event loop, which the fake daemon needs as well: it lives in this same
// thread and could not answer a call if the test simply blocked.
std::optional<QString> runInDbusNotificationPlatform(QCoro::Task<> task)
{
    return QCoro::waitFor(errorOfInDbusNotificationPlatform(std::move(task)));
}

// Qt returns the existing connection when the name is already in use, so the tests share one
// second connection, apart from sessionBus().
QDBusConnection daemonConnection()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-daemon"));
}

} // namespace

class TestDBusNotificationPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a private session bus");
        QVERIFY(daemonConnection().isConnected());
    }

    // No FakeDaemon is alive here, so nobody owns the name and the bus itself answers with
    // ServiceUnknown.
    void withoutDaemonInitializeFails()
    {
        LocalNotificationsService service(
            [&] { return std::make_unique<DBusNotificationPlatform>(QDBusConnection::sessionBus()); });

        const std::optional<QString> error = runInDbusNotificationPlatform(service.initialize());

        QVERIFY(error.has_value());
        QVERIFY2(error->contains(QLatin1String("ServiceUnknown")), qPrintable(*error));
        // The failed attempt still counts as initialisation.
        QVERIFY(service.isInitialized());
    }

    void showSendsEscapedBody_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sent");
        // The ampersand must be escaped before the angle brackets, or in a single pass: otherwise
        // "<" would first become "&lt;" and then "&amp;lt;".
        QTest::newRow("markup") << "<b>x</b>"
                                << "&lt;b&gt;x&lt;/b&gt;";
        QTest::newRow("ampersand") << "Tom & Jerry"
                                   << "Tom &amp; Jerry";
        QTest::newRow("plain") << "Nouveau message de Awa"
                               << "Nouveau message de Awa";
    }

    void showSendsEscapedBody()
    {
        QFETCH(QString, body);
        QFETCH(QString, sent);
        // The daemon has to be there before initialize(), which fails without one, and has to
        // outlive show().
        FakeDaemon daemon(daemonConnection());
        LocalNotificationsService service(
            [&] { return std::make_unique<DBusNotificationPlatform>(QDBusConnection::sessionBus()); });
        QCOMPARE(runInDbusNotificationPlatform(service.initialize()), std::nullopt);

        QCOMPARE(runInDbusNotificationPlatform(service.show(12, QStringLiteral("Match <demain> & résultat"), body)),
                 std::nullopt);

        QCOMPARE(daemon.calls.size(), 1);
        const NotifyCall &call = daemon.calls.constFirst();
        QCOMPARE(call.body, sent);
        // The summary is plain text for the daemon: it goes unchanged.
        QCOMPARE(call.summary, QStringLiteral("Match <demain> & résultat"));
        QCOMPARE(call.appName, QStringLiteral("KELZA"));
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("Var.Ozavovir.Aruduzaz"));
        QCOMPARE(call.appIcon, QString());
        QVERIFY(call.actions.isEmpty());
        // Identifier 12 was not shown before, so nothing is replaced. The -1 below leaves the
        // display time to the daemon.
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.expireTimeout, -1);
    }

    void showingAnIdAgainReplacesItsNotification()
    {
        FakeDaemon daemon(daemonConnection());
        DBusNotificationPlatform platform(QDBusConnection::sessionBus());
        QCOMPARE(runInDbusNotificationPlatform(platform.initialize({})), std::nullopt);

        QCOMPARE(runInDbusNotificationPlatform(platform.show(7, QStringLiteral("a"), QStringLiteral("1"))),
                 std::nullopt);
        QCOMPARE(runInDbusNotificationPlatform(platform.show(8, QStringLiteral("b"), QStringLiteral("2"))),
                 std::nullopt);
        QCOMPARE(runInDbusNotificationPlatform(platform.show(7, QStringLiteral("a"), QStringLiteral("3"))),
                 std::nullopt);

        // The daemon gave 101 to the caller's 7 and 102 to its 8. Showing 7 again must send 101,
        // not 7, so the platform has to remember which daemon identifier belongs to which of the
        // caller's.
        QCOMPARE(daemon.calls.size(), 3);
        QCOMPARE(daemon.calls.at(0).replacesId, 0u);
        QCOMPARE(daemon.calls.at(1).replacesId, 0u);
        QCOMPARE(daemon.calls.at(2).replacesId, 101u);
    }

    void showFailsWhenTheDaemonIsGone()
    {
        auto daemon = std::make_unique<FakeDaemon>(daemonConnection());
        DBusNotificationPlatform platform(QDBusConnection::sessionBus());
        QCOMPARE(runInDbusNotificationPlatform(platform.initialize({})), std::nullopt);
        // Frees the bus name after a successful initialize(), so the error has to come from show()
        // itself. Only its presence is checked, not its text.
        daemon.reset();

        const std::optional<QString> error =
            runInDbusNotificationPlatform(platform.show(1, QStringLiteral("t"), QStringLiteral("b")));

        QVERIFY(error.has_value());
    }
};

KELZA_TEST_GUILESS_MAIN(TestDBusNotificationPlatform)
#include "tst_dbus_notification_platform.moc"
