#pragma once

#include <QHash>

#include <cstddef>
#include <functional>
#include <memory>

namespace kelza {

// The argument of a family member, compared by value.
class FamilyArg
{
public:
    virtual ~FamilyArg() = default;
    // Only called on arguments of the same family, hence of the same type.
    virtual bool equals(const FamilyArg &other) const = 0;
    virtual std::size_t hash() const = 0;
};

template<typename Key>
class FamilyArgOf final : public FamilyArg
{
public:
    explicit FamilyArgOf(Key key)
        : m_key(std::move(key))
    { }

    bool equals(const FamilyArg &other) const override
    {
        return m_key == static_cast<const FamilyArgOf &>(other).m_key;
    }

    std::size_t hash() const override
    {
        if constexpr (requires { qHash(m_key); })
            return qHash(m_key);
        else
            return std::hash<Key>{}(m_key);
    }

private:
    Key m_key;
};

// Identifies an entry of a container: the provider's address, or for a family member the
// family's address and the member's argument.
struct ProviderKey
{
    const void *origin = nullptr;
    std::shared_ptr<const FamilyArg> arg;

    bool operator==(const ProviderKey &other) const
    {
        if (origin != other.origin || (arg == nullptr) != (other.arg == nullptr))
            return false;
        return arg == nullptr || arg->equals(*other.arg);
    }
};

struct ProviderKeyHash
{
    std::size_t operator()(const ProviderKey &key) const
    {
        const std::size_t base = std::hash<const void *>{}(key.origin);
        return key.arg ? base ^ (key.arg->hash() * 31u) : base;
    }
};

} // namespace kelza
