#pragma once

#include "platform/providers/error_message.h"

#include <QString>

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kelza {

// The state of an asynchronous provider: loading, data or error.
//
// While a provider that already had data reloads (after an invalidation or a change of what it
// watches), its state is loading *and* keeps the previous data: isLoading() and isReloading() are
// true and value() still gives the old data. A reload after an error starts from plain loading.
//
// When such a reload fails, the error state has no data (hasValue() is false: a view shows its
// error) but still carries the data of the last load that succeeded through previousValue(), for
// a view that keeps showing it beside the error. It stays carried through further reloads and
// failures until a load succeeds. Copies are cheap: the data is shared, never copied.
template<typename T>
class AsyncValue
{
public:
    // Loading with no previous data.
    AsyncValue() = default;

    static AsyncValue loading() { return {}; }

    static AsyncValue data(T value)
    {
        AsyncValue result;
        result.m_loading = false;
        result.m_value = std::make_shared<const T>(std::move(value));
        return result;
    }

    static AsyncValue error(std::exception_ptr error)
    {
        AsyncValue result;
        result.m_loading = false;
        result.m_error = std::move(error);
        return result;
    }

    // This state as it shows while its provider reloads: loading, keeping the data it had (and,
    // after a failed reload, the data that failure still carried, as previousValue()).
    AsyncValue asReloading() const
    {
        AsyncValue result;
        result.m_value = m_value;
        result.m_previous = m_previous;
        return result;
    }

    // This state as it settles after `before`: an error keeps the data `before` showed or still
    // carried as its previousValue(); data and loading are unchanged.
    AsyncValue settledAfter(const AsyncValue &before) const
    {
        AsyncValue result = *this;
        if (hasError())
            result.m_previous = before.m_value ? before.m_value : before.m_previous;
        return result;
    }

    bool isLoading() const { return m_loading; }
    bool isReloading() const { return m_loading && m_value != nullptr; }
    bool hasValue() const { return m_value != nullptr; }
    bool hasError() const { return m_error != nullptr; }

    // The data; throws std::logic_error when there is none (check hasValue() first).
    const T &value() const
    {
        if (!m_value)
            throw std::logic_error("AsyncValue::value() called without data");
        return *m_value;
    }

    // The data, or nullptr when there is none.
    const T *valueOrNull() const { return m_value.get(); }

    std::exception_ptr error() const { return m_error; }

    // The data of the last load that succeeded, kept by a failed reload (and while reloading
    // again after it); nullptr otherwise, and always when the state has data of its own.
    const T *previousValue() const { return m_value ? nullptr : m_previous.get(); }

    // The text a user reads for the error (see errorMessageOf); empty when there is none.
    QString errorMessage() const { return errorMessageOf(m_error); }

    // The same state with its data, or the data it carries, turned by `convert`.
    template<typename Convert>
    auto map(const Convert &convert) const
    {
        using Out = std::decay_t<std::invoke_result_t<const Convert &, const T &>>;
        AsyncValue<Out> result;
        result.m_loading = m_loading;
        result.m_error = m_error;
        if (m_value)
            result.m_value = std::make_shared<const Out>(convert(*m_value));
        else if (m_previous)
            result.m_previous = std::make_shared<const Out>(convert(*m_previous));
        return result;
    }

private:
    template<typename>
    friend class AsyncValue;

    bool m_loading = true;
    std::shared_ptr<const T> m_value;
    // Set only on a state without data of its own: the data a failed reload kept.
    std::shared_ptr<const T> m_previous;
    std::exception_ptr m_error;
};

} // namespace kelza
