#pragma once

#include "platform/providers/async_value.h"

#include <exception>
#include <optional>

namespace kelza {

// What a part of a page built from a provider's state shows: the value, or the error of the
// load (null while it loads). take() says whether a new state changes it, so that the part is
// built again only then (a reload that brings an equal value changes nothing).
template<typename T>
class ShownState
{
public:
    // Takes `state` as the one shown; false when it shows already.
    bool take(const AsyncValue<T> &state)
    {
        const std::optional<T> value = state.hasValue() ? std::optional<T>(state.value()) : std::nullopt;
        const std::exception_ptr error = state.hasValue() ? nullptr : state.error();
        if (m_taken && m_value == value && m_error == error)
            return false;
        m_taken = true;
        m_value = value;
        m_error = error;
        return true;
    }

private:
    bool m_taken = false;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

} // namespace kelza
