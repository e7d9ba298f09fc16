#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>
#include <utility>

namespace kelza {

// A minimal list of callbacks without arguments, called in registration order.
class ListenerList
{
public:
    using Callback = std::function<void()>;
    using ListenerId = quint64;

    // Appends the callback; the id removes it again.
    ListenerId addListener(Callback callback);
    void removeListener(ListenerId id);
    // Calls every callback registered when the call starts, in order; callbacks
    // added or removed meanwhile take effect from the next call.
    void notifyListeners() const;

    qsizetype listenerCount() const { return m_listeners.size(); }

private:
    QList<std::pair<ListenerId, Callback>> m_listeners;
    ListenerId m_nextId = 1;
};

// Told on every HTTP 401 answer; the sign-in state listens to it.
class UnauthorizedNotifier final : public ListenerList
{ };

} // namespace kelza
