#pragma once

#include "platform/providers/error_message.h"

#include <QString>

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace kelza {

// The state of an asynchronous provider: loading, data or error.
//
// While a provider that already had data reloads (after an invalidation or a change of what it
// watches), its state is loading *and* keeps the previous data: isLoading() and isReloading() are
// true and value() still gives the old data. A reload after an error starts from plain loading.
// Copies are cheap: the data is shared, never copied.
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

    // This state as it shows while its provider reloads: loading, keeping the data it had.
    AsyncValue asReloading() const
    {
        AsyncValue result;
        result.m_value = m_value;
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

    // The text a user reads for the error (see errorMessageOf); empty when there is none.
    QString errorMessage() const { return errorMessageOf(m_error); }

private:
    bool m_loading = true;
    std::shared_ptr<const T> m_value;
    std::exception_ptr m_error;
};

} // namespace kelza
