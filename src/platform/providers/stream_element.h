#pragma once

#include "platform/providers/async_value.h"
#include "platform/providers/provider_element.h"
#include "platform/providers/ref.h"
#include "platform/providers/stream.h"

#include <functional>

namespace kelza {

// The entry of a StreamProvider<T>: loading until the stream delivers, then its latest value or
// error. Building again keeps the latest data until the new stream delivers.
template <typename T>
class StreamElement final : public ProviderElement<AsyncValue<T>> {
public:
    using Create = std::function<Stream<T>(Ref &)>;

    StreamElement(ProviderContainer &container, ProviderKey key, bool autoDispose, Create create)
        : ProviderElement<AsyncValue<T>>(container, std::move(key), autoDispose)
        , create_(std::move(create))
    {
    }

protected:
    void build(const std::shared_ptr<Ref> &ref) override
    {
        const auto &previous = this->currentState();
        this->setState(previous ? previous->asReloading() : AsyncValue<T>::loading());
        try {
            subscription_ = create_(*ref).listen(
                [this](const T &value) { this->setState(AsyncValue<T>::data(value)); },
                [this](std::exception_ptr error) { this->setState(AsyncValue<T>::error(error)); });
        } catch (...) {
            this->setState(AsyncValue<T>::error(std::current_exception()));
        }
    }

    void releaseBuild() override { subscription_.cancel(); }

private:
    Create create_;
    Subscription subscription_;
};

} // namespace kelza
