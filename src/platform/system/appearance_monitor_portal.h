#pragma once

#include "platform/system/appearance_monitor.h"

#include <QDBusConnection>
#include <QDBusVariant>

namespace kelza {

// The freedesktop desktop portal's "org.freedesktop.appearance" "color-scheme" setting,
// read once when created and followed through the portal's SettingChanged signal.
// "No preference", or no portal at all, gives the fallback.
class PortalAppearanceMonitor final : public AppearanceMonitor
{
    Q_OBJECT

public:
    PortalAppearanceMonitor(QDBusConnection bus, Appearance fallback, QObject *parent = nullptr);

    Appearance appearance() const override { return m_appearance; }

private Q_SLOTS:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    Appearance fromColorScheme(const QVariant &value) const;

    QDBusConnection m_bus;
    Appearance m_fallback;
    Appearance m_appearance;
};

} // namespace kelza
