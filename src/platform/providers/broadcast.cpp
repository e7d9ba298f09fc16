#include "platform/providers/broadcast.h"

#include "platform/async/exception_description.h"

#include <QtGlobal>

#include <utility>
#include <vector>

namespace kelza {

namespace {

struct BroadcastListener
{
    Broadcast::OnValue onValue;
    Broadcast::OnError onError;
    bool active = true;
};

template<typename Call>
void tellBroadcastListener(Call call)
{
    try {
        call();
    } catch (...) {
        qWarning("kelza: a stream listener threw %s", qPrintable(describeCurrentException()));
    }
}

} // namespace

struct Broadcast::Core
{
    std::vector<std::shared_ptr<BroadcastListener>> listeners;
};

Broadcast::Broadcast()
    : m_core(std::make_shared<Core>())
{ }

Broadcast::~Broadcast() = default;

void Broadcast::add(const void *value) const
{
    // Listeners may subscribe or cancel while a value is delivered.
    const auto listeners = m_core->listeners;
    for (const auto &listener : listeners) {
        if (listener->active)
            tellBroadcastListener([&] { listener->onValue(value); });
    }
}

void Broadcast::addError(const std::exception_ptr &error) const
{
    const auto listeners = m_core->listeners;
    for (const auto &listener : listeners) {
        if (listener->active)
            tellBroadcastListener([&] { listener->onError(error); });
    }
}

bool Broadcast::hasListener() const
{
    return !m_core->listeners.empty();
}

Broadcast::Subscribe Broadcast::subscriber() const
{
    std::weak_ptr<Core> weakCore = m_core;
    return [weakCore](OnValue onValue, OnError onError) {
        const auto core = weakCore.lock();
        if (!core)
            return Subscription();
        auto listener = std::make_shared<BroadcastListener>(BroadcastListener{std::move(onValue), std::move(onError)});
        core->listeners.push_back(listener);
        return Subscription([weakCore, listener] {
            listener->active = false;
            if (const auto core = weakCore.lock())
                std::erase(core->listeners, listener);
        });
    };
}

} // namespace kelza
