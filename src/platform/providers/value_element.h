#pragma once

#include "platform/providers/provider_element.h"
#include "platform/providers/ref.h"

#include <functional>

namespace kelza {

// The entry of a Provider<T>: the value its create function returns, or the error it threw.
template<typename T>
class ValueElement final : public ProviderElement<T>
{
public:
    using Create = std::function<T(Ref &)>;

    ValueElement(ProviderContainer &container, ProviderKey key, bool autoDispose, Create create)
        : ProviderElement<T>(container, std::move(key), autoDispose)
        , m_create(std::move(create))
    { }

protected:
    void build(const std::shared_ptr<Ref> &ref) override
    {
        try {
            this->setState(m_create(*ref));
        } catch (...) {
            this->setError(std::current_exception());
        }
    }

private:
    Create m_create;
};

} // namespace kelza
