#pragma once

#include "platform/providers/async_value.h"
#include "platform/providers/container_thread.h"
#include "platform/providers/provider_element.h"
#include "platform/providers/ref.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace kelza {

// The entry of a FutureProvider<T>: runs the task of its create function and holds its outcome.
// Building again keeps the previous data while the new task runs, and a failure of that task
// still carries it (AsyncValue::previousValue); the outcome of a task whose build was replaced,
// or whose entry was disposed, is dropped.
template<typename T>
class FutureElement final : public ProviderElement<AsyncValue<T>>
{
public:
    using Create = std::function<QCoro::Task<T>(Ref &)>;

    FutureElement(ProviderContainer &container, ProviderKey key, bool autoDispose, Create create)
        : ProviderElement<AsyncValue<T>>(container, std::move(key), autoDispose)
        , m_create(std::move(create))
    { }

protected:
    void build(const std::shared_ptr<Ref> &ref) override
    {
        const auto &previous = this->currentState();
        this->setState(previous ? previous->asReloading() : AsyncValue<T>::loading());
        QCoro::Task<T> task;
        try {
            task = m_create(*ref);
        } catch (...) {
            this->setState(AsyncValue<T>::error(std::current_exception()).settledAfter(*this->currentState()));
            return;
        }
        auto self = std::static_pointer_cast<FutureElement>(this->shared_from_this());
        deliver(std::move(task), ref, self, this->generation(), this->containerThread());
    }

private:
    // Detached: catches everything itself. `ref` keeps the Ref the task may still use alive. A task
    // that ends on another thread hands its outcome over to the container's thread.
    static QCoro::Task<> deliver(QCoro::Task<T> task, std::shared_ptr<Ref> ref, std::weak_ptr<FutureElement> weakSelf,
                                 quint64 generation, std::shared_ptr<ContainerThread> thread)
    {
        AsyncValue<T> outcome;
        try {
            outcome = AsyncValue<T>::data(co_await task);
        } catch (...) {
            outcome = AsyncValue<T>::error(std::current_exception());
        }
        ref.reset();
        if (thread->isCurrent())
            settle(weakSelf, generation, std::move(outcome));
        else
            thread->post([weakSelf, generation, outcome] { settle(weakSelf, generation, outcome); });
    }

    static void settle(const std::weak_ptr<FutureElement> &weakSelf, quint64 generation, AsyncValue<T> outcome)
    {
        const auto self = weakSelf.lock();
        if (self && self->isCurrent(generation))
            self->setState(outcome.settledAfter(*self->currentState()));
    }

    Create m_create;
};

} // namespace kelza
