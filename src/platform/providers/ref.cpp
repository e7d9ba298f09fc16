#include "platform/providers/ref.h"

#include "platform/providers/provider_container.h"

#include <stdexcept>
#include <utility>

namespace kelza {

Ref::Ref(ProviderContainer &container, ProviderElementBase &element)
    : container_(&container)
    , element_(&element)
{
}

void Ref::invalidateSelf()
{
    container().invalidateElement(element());
}

void Ref::onDispose(std::function<void()> callback)
{
    element().addDisposer(std::move(callback));
}

ProviderContainer &Ref::container() const
{
    element();
    return *container_;
}

ProviderElementBase &Ref::element() const
{
    if (!element_)
        throw std::logic_error("Ref used after its provider was rebuilt or disposed");
    return *element_;
}

} // namespace kelza
