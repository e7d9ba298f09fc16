#include "platform/system/appearance_monitor_portal.h"

#include <QDBusMessage>

namespace kelza {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The portal answers at once when it runs; start-up must not hang on a stuck one.
constexpr int readTimeoutMs = 1000;

// Values of the color-scheme setting.
constexpr uint preferDark = 1;
constexpr uint preferLight = 2;

// Read() wraps the value in one more variant than the signal does.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

PortalAppearanceMonitor::PortalAppearanceMonitor(QDBusConnection bus, Appearance fallback, QObject *parent)
    : AppearanceMonitor(parent)
    , m_bus(std::move(bus))
    , m_fallback(fallback)
    , m_appearance(fallback)
{
    // The slot's signature is matched by type name: QDBusVariant must be known to the
    // meta-type system first, or the connection silently fails in a fresh process.
    qRegisterMetaType<QDBusVariant>();
    if (!m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                       SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        qWarning("the appearance setting cannot be followed: no connection to the desktop portal's signal");

    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read.setArguments({appearanceGroup, colorSchemeKey});
    const QDBusMessage reply = m_bus.call(read, QDBus::Block, readTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        m_appearance = fromColorScheme(reply.arguments().constFirst());
}

void PortalAppearanceMonitor::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    const Appearance appearance = fromColorScheme(value.variant());
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    Q_EMIT appearanceChanged(appearance);
}

Appearance PortalAppearanceMonitor::fromColorScheme(const QVariant &value) const
{
    bool ok = false;
    const uint scheme = unwrapped(value).toUInt(&ok);
    if (ok && scheme == preferDark)
        return Appearance::Dark;
    if (ok && scheme == preferLight)
        return Appearance::Light;
    return m_fallback;
}

} // namespace kelza
