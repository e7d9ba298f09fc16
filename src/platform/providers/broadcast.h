#pragma once

#include "platform/providers/subscription.h"

#include <exception>
#include <functional>
#include <memory>

namespace kelza {

// The listeners of a StreamController, whatever the type of its values: StreamController<T> hands
// each value over as a `const T *` and gives its listeners back the T. Kept out of the template so
// that its code is compiled once.
class Broadcast
{
public:
    using OnValue = std::function<void(const void *value)>;
    using OnError = std::function<void(std::exception_ptr)>;
    using Subscribe = std::function<Subscription(OnValue, OnError)>;

    Broadcast();
    ~Broadcast();
    Broadcast(const Broadcast &) = delete;
    Broadcast &operator=(const Broadcast &) = delete;

    // Tells the listeners subscribed at this moment, in the order they subscribed. A listener that
    // throws is logged; the others are still told.
    void add(const void *value) const;
    void addError(const std::exception_ptr &error) const;
    bool hasListener() const;

    // Subscribes a listener until its subscription ends. Once the broadcast is destroyed it
    // subscribes nobody, and the subscriptions it gave stay valid but receive nothing more.
    Subscribe subscriber() const;

private:
    struct Core;

    std::shared_ptr<Core> m_core;
};

} // namespace kelza
