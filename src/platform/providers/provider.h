#pragma once

#include "platform/providers/provider_definition.h"
#include "platform/providers/value_element.h"

namespace kelza {

// A value built once, on first read, and kept (for the life of the container unless auto-dispose).
//
//   inline const Provider<std::shared_ptr<ApiClient>> apiClientProvider{
//       [](Ref &) { return std::make_shared<ApiClient>(); }};
template<typename T>
class Provider : public ProviderDefinition<ValueElement<T>, std::function<T(Ref &)>>
{
public:
    using ProviderDefinition<ValueElement<T>, std::function<T(Ref &)>>::ProviderDefinition;

    static std::function<T(Ref &)> fromValue(T value)
    {
        return [value](Ref &) { return value; };
    }
};

} // namespace kelza
