// Runs on a private session bus (see CMakeLists.txt): the desktop portal is a fake
// exported on a second connection of this process, served by a thread of its own since
// the monitor reads the setting with a blocking call.

#include "platform/system/appearance_monitor.h"
#include "platform/system/appearance_monitor_background.h"
#include "platform/system/appearance_monitor_portal.h"
#include "support/test_main.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <optional>

using namespace kelza;

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

class FakePortalSettings : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortalSettings(uint colorScheme)
        : m_colorScheme(colorScheme)
    { }

public Q_SLOTS:
    // Like the real portal, Read wraps the value in one more variant.
    QDBusVariant Read(const QString &, const QString &)
    {
        return QDBusVariant(QVariant::fromValue(QDBusVariant(m_colorScheme)));
    }

private:
    uint m_colorScheme;
};

// The portal on its own connection and thread, for the lifetime of one test.
class FakePortal
{
public:
    explicit FakePortal(uint colorScheme)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal")))
        , m_settings(colorScheme)
    {
        m_thread.start();
        m_settings.moveToThread(&m_thread);
        m_bus.registerObject(portalPath, &m_settings, QDBusConnection::ExportAllSlots);
        m_bus.registerService(portalService);
    }

    ~FakePortal()
    {
        m_bus.unregisterService(portalService);
        m_bus.unregisterObject(portalPath);
        m_thread.quit();
        m_thread.wait();
    }

    void announce(const QString &group, const QString &key, uint value)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
        signal.setArguments({group, key, QVariant::fromValue(QDBusVariant(value))});
        m_bus.send(signal);
    }

private:
    QDBusConnection m_bus;
    QThread m_thread;
    FakePortalSettings m_settings;
};

// Round trip on the monitor's connection: every signal sent before has been delivered.
void flushBus(const QDBusConnection &bus)
{
    QDBusMessage ping =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    QDBusConnection(bus).call(ping);
    QCoreApplication::processEvents();
}

} // namespace

class TestAppearanceMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a private session bus"); }

    void readsThePortalAtStart_data()
    {
        QTest::addColumn<std::optional<uint>>("colorScheme"); // nothing: no portal on the bus
        QTest::addColumn<Appearance>("fallback");
        QTest::addColumn<Appearance>("expected");
        QTest::newRow("prefer dark") << std::optional<uint>(1) << Appearance::Light << Appearance::Dark;
        QTest::newRow("prefer light") << std::optional<uint>(2) << Appearance::Dark << Appearance::Light;
        QTest::newRow("no preference, light palette")
            << std::optional<uint>(0) << Appearance::Light << Appearance::Light;
        QTest::newRow("no preference, dark palette") << std::optional<uint>(0) << Appearance::Dark << Appearance::Dark;
        QTest::newRow("no portal") << std::optional<uint>() << Appearance::Dark << Appearance::Dark;
    }

    void readsThePortalAtStart()
    {
        QFETCH(std::optional<uint>, colorScheme);
        QFETCH(Appearance, fallback);
        QFETCH(Appearance, expected);
        std::optional<FakePortal> portal;
        if (colorScheme)
            portal.emplace(*colorScheme);

        PortalAppearanceMonitor monitor(QDBusConnection::sessionBus(), fallback);

        QCOMPARE(monitor.appearance(), expected);
    }

    void followsTheSettingAtRunTime()
    {
        FakePortal portal(2);
        // A connection of its own: the shared one may still hold the owner of the
        // portal's name from an earlier test.
        const QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("monitor-at-run-time"));
        PortalAppearanceMonitor monitor(bus, Appearance::Light);
        QSignalSpy changed(&monitor, &AppearanceMonitor::appearanceChanged);

        // Qt learns who owns the portal's name asynchronously and drops the portal's
        // signals until it knows: announce until the first one is heard.
        QTRY_VERIFY_WITH_TIMEOUT((portal.announce(appearanceGroup, colorSchemeKey, 1), !changed.isEmpty()), 5000);
        QCOMPARE(monitor.appearance(), Appearance::Dark);
        QCOMPARE(changed.takeFirst().at(0).value<Appearance>(), Appearance::Dark);

        // Other settings and unchanged values say nothing.
        portal.announce(appearanceGroup, QStringLiteral("accent-color"), 2);
        portal.announce(QStringLiteral("org.gnome.desktop.interface"), colorSchemeKey, 2);
        portal.announce(appearanceGroup, colorSchemeKey, 1);
        flushBus(bus);
        QCOMPARE(changed.size(), 0);

        // No preference: back to the fallback.
        portal.announce(appearanceGroup, colorSchemeKey, 0);
        QVERIFY(changed.wait());
        QCOMPARE(monitor.appearance(), Appearance::Light);
    }

    // Made on another thread (the bus is reached there), the monitor still tells the
    // portal's answer and its changes, these on the thread that asked.
    void asksThePortalOnAThreadOfItsOwn()
    {
        FakePortal portal(1);
        const QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("monitor-in-background"));
        QThread *madeOn = nullptr;
        BackgroundAppearanceMonitor monitor([&bus, &madeOn] {
            madeOn = QThread::currentThread();
            return std::make_unique<PortalAppearanceMonitor>(bus, Appearance::Light);
        });
        QList<QThread *> toldOn;
        connect(&monitor, &AppearanceMonitor::appearanceChanged, this,
                [&toldOn] { toldOn << QThread::currentThread(); });

        QCOMPARE(monitor.appearance(), Appearance::Dark);
        QVERIFY(madeOn != QThread::currentThread());

        QTRY_VERIFY_WITH_TIMEOUT((portal.announce(appearanceGroup, colorSchemeKey, 2), !toldOn.isEmpty()), 5000);
        QCOMPARE(monitor.appearance(), Appearance::Light);
        QCOMPARE(toldOn.constFirst(), QThread::currentThread());
    }

    void paletteTellsTheFallback()
    {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::WindowText, Qt::white);
        QPalette light;
        light.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        light.setColor(QPalette::WindowText, Qt::black);

        QCOMPARE(paletteAppearance(dark), Appearance::Dark);
        QCOMPARE(paletteAppearance(light), Appearance::Light);
    }
};

KELZA_TEST_GUILESS_MAIN(TestAppearanceMonitor)
#include "tst_appearance_monitor.moc"
