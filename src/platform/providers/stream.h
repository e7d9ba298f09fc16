#pragma once

#include "platform/providers/broadcast.h"
#include "platform/providers/subscription.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelza {

// A source of values over time, the value source of stream providers.
//
// A stream is a subscribe function: given a value callback and an error callback it starts
// delivering and returns the Subscription that stops it. Whoever produces a stream decides what a
// new listener receives first (the local store's watchAllOfType delivers the current list at once,
// a StreamController only later values). Everything runs on the UI thread; callbacks are never
// called after the subscription ended.
//
// Producers:
//   - Stream<T>::fromSignal(sender, &Sender::changed): every emission of a one-argument signal;
//   - a StreamController<T> (below): a broadcast source fed by add();
//   - any other subscribe function, e.g. one that first reads the current rows, then follows a signal.
template<typename T>
class Stream
{
public:
    using OnValue = std::function<void(const T &)>;
    using OnError = std::function<void(std::exception_ptr)>;
    using SubscribeFunction = std::function<Subscription(OnValue, OnError)>;

    explicit Stream(SubscribeFunction subscribe)
        : m_subscribe(std::move(subscribe))
    { }

    [[nodiscard]] Subscription listen(OnValue onValue, OnError onError = {}) const
    {
        if (!onError)
            onError = [](std::exception_ptr) {};
        return m_subscribe(std::move(onValue), std::move(onError));
    }

    // The same stream with every value converted; an exception thrown by convert is delivered as
    // an error of the new stream.
    template<typename Convert>
    auto map(Convert convert) const
    {
        using U = std::decay_t<std::invoke_result_t<Convert, const T &>>;
        return Stream<U>(
            [source = *this, convert](typename Stream<U>::OnValue onValue, typename Stream<U>::OnError onError) {
                return source.listen(
                    [convert, onValue, onError](const T &value) {
                        std::optional<U> converted;
                        try {
                            converted.emplace(convert(value));
                        } catch (...) {
                            onError(std::current_exception());
                            return;
                        }
                        onValue(*converted);
                    },
                    onError);
            });
    }

    // Every emission of `signal` (a signal of `sender` carrying one T) while subscribed.
    template<typename Sender, typename Signal>
    static Stream fromSignal(const Sender *sender, Signal signal)
    {
        return Stream([sender, signal](OnValue onValue, OnError) {
            const auto connection =
                QObject::connect(sender, signal, sender, [onValue](const T &value) { onValue(value); });
            return Subscription([connection] { QObject::disconnect(connection); });
        });
    }

private:
    SubscribeFunction m_subscribe;
};

// A broadcast source: every value given to add() reaches the listeners subscribed at that moment,
// in the order they subscribed. A listener receives only values added after it subscribed. When
// the controller is destroyed its subscriptions stay valid but receive nothing more.
template<typename T>
class StreamController
{
public:
    StreamController() = default;
    StreamController(const StreamController &) = delete;
    StreamController &operator=(const StreamController &) = delete;

    // A listener that throws is logged; the others are still told.
    void add(const T &value) const { m_broadcast.add(&value); }
    void addError(std::exception_ptr error) const { m_broadcast.addError(error); }
    bool hasListener() const { return m_broadcast.hasListener(); }

    Stream<T> stream() const
    {
        return Stream<T>([subscribe = m_broadcast.subscriber()](typename Stream<T>::OnValue onValue,
                                                                typename Stream<T>::OnError onError) {
            return subscribe(
                [onValue = std::move(onValue)](const void *value) { onValue(*static_cast<const T *>(value)); },
                std::move(onError));
        });
    }

private:
    Broadcast m_broadcast;
};

} // namespace kelza
