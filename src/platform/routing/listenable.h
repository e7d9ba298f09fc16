#pragma once

#include <QObject>

#include <functional>
#include <map>

namespace kelza {

// A list of callbacks without arguments, told in the order they were added.
class Listenable : public QObject
{
    Q_OBJECT

public:
    using Listener = std::function<void()>;
    using ListenerId = quint64;

    using QObject::QObject;

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

protected:
    // Tells every listener added before the call; one removed meanwhile is not told.
    void notifyListeners();

private:
    std::map<ListenerId, Listener> m_listeners;
    ListenerId m_nextId = 0;
};

} // namespace kelza
