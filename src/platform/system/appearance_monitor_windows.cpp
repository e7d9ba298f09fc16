#include "platform/system/appearance_monitor_windows.h"

#ifdef Q_OS_WIN

#include <QCoreApplication>
#include <QSettings>

#include <qt_windows.h>

namespace kelza {

namespace {

const QString personalizeKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");

bool isColorSetChange(const MSG &msg)
{
    return msg.message == WM_SETTINGCHANGE && msg.lParam != 0 &&
        QString::fromWCharArray(reinterpret_cast<const wchar_t *>(msg.lParam)) == QLatin1String("ImmersiveColorSet");
}

} // namespace

WindowsAppearanceMonitor::WindowsAppearanceMonitor(Appearance fallback, QObject *parent)
    : AppearanceMonitor(parent)
    , m_fallback(fallback)
    , m_appearance(readRegistry())
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsAppearanceMonitor::~WindowsAppearanceMonitor()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowsAppearanceMonitor::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "windows_generic_MSG" || !isColorSetChange(*static_cast<const MSG *>(message)))
        return false;
    const Appearance appearance = readRegistry();
    if (appearance != m_appearance) {
        m_appearance = appearance;
        Q_EMIT appearanceChanged(appearance);
    }
    return false;
}

Appearance WindowsAppearanceMonitor::readRegistry() const
{
    const QSettings personalize(personalizeKey, QSettings::NativeFormat);
    const QVariant lightApps = personalize.value(QStringLiteral("AppsUseLightTheme"));
    if (!lightApps.isValid())
        return m_fallback;
    return lightApps.toInt() == 0 ? Appearance::Dark : Appearance::Light;
}

} // namespace kelza

#endif
