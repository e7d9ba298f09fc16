#pragma once

#include "platform/providers/async_value.h"
#include "platform/providers/provider_element.h"
#include "platform/providers/ref.h"
#include "platform/providers/stream.h"

#include <functional>

namespace kelza {

// The entry of a StreamProvider<T>: loading until the stream delivers, then its latest value or
// error. Building again keeps the latest data until the new stream delivers.
template<typename T>
class StreamElement final : public ProviderElement<AsyncValue<T>>
{
public:
    using Create = std::function<Stream<T>(Ref &)>;

    StreamElement(ProviderContainer &container, ProviderKey key, bool autoDispose, Create create)
        : ProviderElement<AsyncValue<T>>(container, std::move(key), autoDispose)
        , m_create(std::move(create))
    { }

protected:
    void build(const std::shared_ptr<Ref> &ref) override
    {
        const auto &previous = this->currentState();
        this->setState(previous ? previous->asReloading() : AsyncValue<T>::loading());
        try {
            m_subscription = m_create(*ref).listen(
                [this](const T &value) { this->setState(AsyncValue<T>::data(value)); },
                [this](std::exception_ptr error) { this->setState(AsyncValue<T>::error(error)); });
        } catch (...) {
            this->setState(AsyncValue<T>::error(std::current_exception()));
        }
    }

    void releaseBuild() override { m_subscription.cancel(); }

private:
    Create m_create;
    Subscription m_subscription;
};

} // namespace kelza
