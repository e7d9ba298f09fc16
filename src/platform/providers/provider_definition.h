#pragma once

#include "platform/providers/provider_key.h"

#include <functional>
#include <memory>
#include <utility>

namespace kelza {

class Ref;

// Passed first to a provider or family to make its entries auto-dispose.
struct AutoDisposeTag
{
    explicit constexpr AutoDisposeTag() = default;
};
inline constexpr AutoDisposeTag autoDispose{};

namespace detail {
struct FamilyMemberTag
{ };
} // namespace detail

// What every provider kind has in common: how to build its entry and its identity. A provider
// declared on its own is identified by the address it was declared at (declare providers as
// `inline const` globals; copies keep that identity); a family member by its family's address and
// its argument.
template<typename ElementT, typename CreateT>
class ProviderDefinition
{
public:
    using Element = ElementT;
    using State = typename ElementT::State;
    using Create = CreateT;
    // Builds a member's create function out of a whole-family override.
    using FamilyBinder = std::function<Create(const void *familyCreate)>;

    static constexpr bool watchesNotifierOnly = false;

    explicit ProviderDefinition(Create create)
        : m_create(std::move(create))
        , m_origin(this)
    { }

    ProviderDefinition(AutoDisposeTag, Create create)
        : m_create(std::move(create))
        , m_autoDispose(true)
        , m_origin(this)
    { }

    ProviderDefinition(detail::FamilyMemberTag, const void *family, std::shared_ptr<const FamilyArg> arg, Create create,
                       bool autoDispose, FamilyBinder bindFamily)
        : m_create(std::move(create))
        , m_autoDispose(autoDispose)
        , m_origin(family)
        , m_arg(std::move(arg))
        , m_bindFamily(std::move(bindFamily))
    { }

    ProviderKey key() const { return {m_origin, m_arg}; }
    bool isAutoDispose() const { return m_autoDispose; }
    const Create &create() const { return m_create; }
    Create bindFamilyCreate(const void *familyCreate) const { return m_bindFamily(familyCreate); }
    const ProviderDefinition &definition() const { return *this; }

    static State valueOf(const Element &element) { return element.state(); }

private:
    Create m_create;
    bool m_autoDispose = false;
    const void *m_origin;
    std::shared_ptr<const FamilyArg> m_arg;
    FamilyBinder m_bindFamily;
};

} // namespace kelza
