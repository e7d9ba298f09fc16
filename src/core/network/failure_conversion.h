#pragma once

#include "core/network/failure.h"
#include "platform/http/transport_error.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace kelza {

// What a repository's caller receives for any error of its own calls: a Failure
// passes unchanged, a transport error is converted, anything else (an answer of
// the wrong shape included) becomes "Une erreur est survenue.".
Failure toFailure(std::exception_ptr error) noexcept;

// Awaits `task` and rethrows its error, if any, as toFailure() gives it.
template<typename T>
QCoro::Task<T> converted(QCoro::Task<T> task)
{
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return;
        } else {
            co_return co_await std::move(task);
        }
    } catch (...) {
        error = std::current_exception();
    }
    throw toFailure(error);
}

// Awaits `task`; a transport error becomes its Failure, any other error passes unchanged.
template<typename T>
QCoro::Task<T> transportErrorsAsFailures(QCoro::Task<T> task)
{
    std::optional<Failure> failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return;
        } else {
            co_return co_await std::move(task);
        }
    } catch (const http::TransportError &error) {
        failure = Failure::fromTransportError(error);
    }
    throw *failure;
}

} // namespace kelza
