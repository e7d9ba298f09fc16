#include "platform/routing/listenable.h"

#include <vector>

namespace kelza {

Listenable::ListenerId Listenable::addListener(Listener listener)
{
    const ListenerId id = m_nextId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void Listenable::removeListener(ListenerId id)
{
    m_listeners.erase(id);
}

void Listenable::notifyListeners()
{
    std::vector<ListenerId> ids;
    for (const auto &[id, listener] : m_listeners)
        ids.push_back(id);
    for (const ListenerId id : ids) {
        const auto found = m_listeners.find(id);
        if (found != m_listeners.end()) {
            const Listener listener = found->second;
            listener();
        }
    }
}

} // namespace kelza
