#pragma once

#include "platform/system/appearance_monitor.h"

#include <functional>
#include <future>
#include <memory>

namespace kelza {

// A monitor made by `make` on a thread of its own, so that what making it waits for (reaching
// the desktop over the session bus: connecting, then round trips to other processes) overlaps
// the caller's work instead of delaying it. The first appearance() waits for it; its changes
// are told on this object's thread.
class BackgroundAppearanceMonitor final : public AppearanceMonitor
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<AppearanceMonitor>()>;

    explicit BackgroundAppearanceMonitor(Factory make, QObject *parent = nullptr);
    // Waits for the thread, should nobody have asked.
    ~BackgroundAppearanceMonitor() override;

    Appearance appearance() const override;

private:
    std::shared_future<std::shared_ptr<AppearanceMonitor>> m_made;
};

} // namespace kelza
