#pragma once

#include "platform/providers/provider_key.h"

#include <functional>
#include <memory>
#include <utility>

namespace kelza {

class Ref;

// Passed first to a provider or family to make its entries auto-dispose.
struct AutoDisposeTag {
    explicit constexpr AutoDisposeTag() = default;
};
inline constexpr AutoDisposeTag autoDispose{};

namespace detail {
struct FamilyMemberTag {};
} // namespace detail

// What every provider kind has in common: how to build its entry and its identity. A provider
// declared on its own is identified by the address it was declared at (declare providers as
// `inline const` globals; copies keep that identity); a family member by its family's address and
// its argument.
template <typename ElementT, typename CreateT>
class ProviderDefinition {
public:
    using Element = ElementT;
    using State = typename ElementT::State;
    using Create = CreateT;
    // Builds a member's create function out of a whole-family override.
    using FamilyBinder = std::function<Create(const void *familyCreate)>;

    static constexpr bool watchesNotifierOnly = false;

    explicit ProviderDefinition(Create create)
        : create_(std::move(create))
        , origin_(this)
    {
    }

    ProviderDefinition(AutoDisposeTag, Create create)
        : create_(std::move(create))
        , autoDispose_(true)
        , origin_(this)
    {
    }

    ProviderDefinition(detail::FamilyMemberTag, const void *family, std::shared_ptr<const FamilyArg> arg,
                       Create create, bool autoDispose, FamilyBinder bindFamily)
        : create_(std::move(create))
        , autoDispose_(autoDispose)
        , origin_(family)
        , arg_(std::move(arg))
        , bindFamily_(std::move(bindFamily))
    {
    }

    ProviderKey key() const { return {origin_, arg_}; }
    bool isAutoDispose() const { return autoDispose_; }
    const Create &create() const { return create_; }
    Create bindFamilyCreate(const void *familyCreate) const { return bindFamily_(familyCreate); }
    const ProviderDefinition &definition() const { return *this; }

    static State valueOf(const Element &element) { return element.state(); }

private:
    Create create_;
    bool autoDispose_ = false;
    const void *origin_;
    std::shared_ptr<const FamilyArg> arg_;
    FamilyBinder bindFamily_;
};

} // namespace kelza
