#pragma once

#include "platform/providers/future_element.h"
#include "platform/providers/provider_definition.h"

namespace kelza {

// The outcome of a task, as an AsyncValue<T>: loading, then data or error. Invalidating it (or a
// change of what it watches) runs the task again, keeping the previous data while it runs.
//
//   inline const FutureProvider<AccountSettings> accountSettingsProvider{autoDispose,
//       [](Ref &ref) -> QCoro::Task<AccountSettings> {
//           auto repository = ref.watch(profileRepositoryProvider);
//           co_return co_await repository->fetchSettings();
//       }};
//
// A coroutine create function captures nothing (captures of lambda coroutines dangle) and takes
// what it needs from the Ref before its first co_await.
template<typename T>
class FutureProvider : public ProviderDefinition<FutureElement<T>, std::function<QCoro::Task<T>(Ref &)>>
{
public:
    using ProviderDefinition<FutureElement<T>, std::function<QCoro::Task<T>(Ref &)>>::ProviderDefinition;

    static std::function<QCoro::Task<T>(Ref &)> fromValue(T value)
    {
        return [value](Ref &) { return ready(value); };
    }

private:
    static QCoro::Task<T> ready(T value) { co_return value; }
};

} // namespace kelza
