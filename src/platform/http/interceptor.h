#pragma once

#include "platform/http/request_options.h"
#include "platform/http/response.h"
#include "platform/http/transport_error.h"

#include <QCoro/QCoroTask>

#include <variant>

namespace kelza::http {

// What an interceptor makes of a failed attempt: the error to pass on (the
// same or another), or a response that settles the request.
using ErrorOutcome = std::variant<TransportError, Response>;

// A step that every attempt of a request goes through, in the order the
// interceptors were added to the transport.
class Interceptor
{
public:
    virtual ~Interceptor() = default;

    // Before each attempt; may change the attempt's request.
    virtual QCoro::Task<> onRequest(RequestOptions &options);
    // After each failed attempt; by default passes the error on unchanged.
    virtual QCoro::Task<ErrorOutcome> onError(TransportError error);
};

} // namespace kelza::http
