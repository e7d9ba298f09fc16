#include "core/network/listener_list.h"

#include <algorithm>

namespace kelza {

ListenerList::ListenerId ListenerList::addListener(Callback callback)
{
    const ListenerId id = m_nextId++;
    m_listeners.append({id, std::move(callback)});
    return id;
}

void ListenerList::removeListener(ListenerId id)
{
    const auto it = std::find_if(m_listeners.cbegin(), m_listeners.cend(),
                                 [id](const auto &listener) { return listener.first == id; });
    if (it != m_listeners.cend())
        m_listeners.erase(it);
}

void ListenerList::notifyListeners() const
{
    const QList<std::pair<ListenerId, Callback>> snapshot = m_listeners;
    for (const auto &listener : snapshot)
        listener.second();
}

} // namespace kelza
