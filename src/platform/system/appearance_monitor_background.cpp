#include "platform/system/appearance_monitor_background.h"

#include <QThread>

namespace kelza {

BackgroundAppearanceMonitor::BackgroundAppearanceMonitor(Factory make, QObject *parent)
    : AppearanceMonitor(parent)
{
    m_made =
        std::async(std::launch::async, [this, make = std::move(make), home = thread()] {
            std::shared_ptr<AppearanceMonitor> monitor = make();
            connect(monitor.get(), &AppearanceMonitor::appearanceChanged, this, &AppearanceMonitor::appearanceChanged);
            // Its signals (the portal's among them) then reach it on this object's thread.
            monitor->moveToThread(home);
            return monitor;
        }).share();
}

BackgroundAppearanceMonitor::~BackgroundAppearanceMonitor() = default;

Appearance BackgroundAppearanceMonitor::appearance() const
{
    return m_made.get()->appearance();
}

} // namespace kelza
