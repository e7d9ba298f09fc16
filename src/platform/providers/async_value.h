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
template <typename T>
class AsyncValue {
public:
    // Loading with no previous data.
    AsyncValue() = default;

    static AsyncValue loading() { return {}; }

    static AsyncValue data(T value)
    {
        AsyncValue result;
        result.loading_ = false;
        result.value_ = std::make_shared<const T>(std::move(value));
        return result;
    }

    static AsyncValue error(std::exception_ptr error)
    {
        AsyncValue result;
        result.loading_ = false;
        result.error_ = std::move(error);
        return result;
    }

    // This state as it shows while its provider reloads: loading, keeping the data it had.
    AsyncValue asReloading() const
    {
        AsyncValue result;
        result.value_ = value_;
        return result;
    }

    bool isLoading() const { return loading_; }
    bool isReloading() const { return loading_ && value_ != nullptr; }
    bool hasValue() const { return value_ != nullptr; }
    bool hasError() const { return error_ != nullptr; }

    // The data; throws std::logic_error when there is none (check hasValue() first).
    const T &value() const
    {
        if (!value_)
            throw std::logic_error("AsyncValue::value() called without data");
        return *value_;
    }

    // The data, or nullptr when there is none.
    const T *valueOrNull() const { return value_.get(); }

    std::exception_ptr error() const { return error_; }

    // The text a user reads for the error (see errorMessageOf); empty when there is none.
    QString errorMessage() const { return errorMessageOf(error_); }

private:
    bool loading_ = true;
    std::shared_ptr<const T> value_;
    std::exception_ptr error_;
};

} // namespace kelza
