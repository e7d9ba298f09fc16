#include "platform/providers/ref.h"

#include "platform/providers/provider_container.h"

#include <stdexcept>
#include <utility>

namespace kelza {

Ref::Ref(ProviderContainer &container, ProviderElementBase &element)
    : m_container(&container)
    , m_element(&element)
{ }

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
    return *m_container;
}

ProviderElementBase &Ref::element() const
{
    if (!m_element)
        throw std::logic_error("Ref used after its provider was rebuilt or disposed");
    return *m_element;
}

} // namespace kelza
