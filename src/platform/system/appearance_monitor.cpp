#include "platform/system/appearance_monitor.h"

#include "platform/system/appearance_monitor_background.h"
#include "platform/system/appearance_monitor_portal.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QPalette>

namespace kelza {

namespace {

// Where the system has no way to tell its appearance: the palette it started with.
class FixedAppearanceMonitor final : public AppearanceMonitor
{
public:
    explicit FixedAppearanceMonitor(Appearance appearance)
        : m_appearance(appearance)
    { }

    Appearance appearance() const override { return m_appearance; }

private:
    Appearance m_appearance;
};

} // namespace

Appearance paletteAppearance(const QPalette &palette)
{
    const int window = palette.color(QPalette::Window).lightness();
    const int text = palette.color(QPalette::WindowText).lightness();
    return window < text ? Appearance::Dark : Appearance::Light;
}

std::unique_ptr<AppearanceMonitor> createSystemAppearanceMonitor()
{
    // Read here: the palette is not for other threads to read.
    const Appearance fallback = paletteAppearance(QGuiApplication::palette());
    return std::make_unique<BackgroundAppearanceMonitor>([fallback]() -> std::unique_ptr<AppearanceMonitor> {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected())
            return std::make_unique<PortalAppearanceMonitor>(bus, fallback);
        return std::make_unique<FixedAppearanceMonitor>(fallback);
    });
}

} // namespace kelza
