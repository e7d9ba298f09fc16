#pragma once

#include "platform/providers/stream.h"
#include "platform/providers/subscription.h"
#include "platform/routing/listenable.h"

namespace kelza {

// Tells the router to run its redirect again: notifies its listeners on every event of one
// stream, whatever the event holds. Lives as long as whoever built it.
class RouterRefreshSignal : public Listenable
{
    Q_OBJECT

public:
    template<typename Event>
    explicit RouterRefreshSignal(const Stream<Event> &events)
    {
        notifyListeners();
        m_subscription = events.listen([this](const Event &) { notifyListeners(); });
    }

private:
    Subscription m_subscription;
};

} // namespace kelza
