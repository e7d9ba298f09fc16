#pragma once

#include "platform/http/interceptor.h"

#include <functional>

namespace kelza {
class Sleeper;
}

namespace kelza::http {

class Transport;

// Sends again, up to three times, a request that could not reach the server
// (connection error, connection or receive time-out), waiting 1, 2 then 3
// seconds. Every new attempt goes through all the interceptors. When an attempt
// succeeds its response settles the request; otherwise the caller receives the
// error of the first attempt. The count travels in the request's "retryCount".
// While `giveUpAtOnce` holds (the server was already found unreachable) a failed
// attempt is not retried.
class RetryInterceptor final : public Interceptor
{
public:
    static constexpr int maxRetries = 3;

    RetryInterceptor(Transport &transport, Sleeper &sleeper, std::function<bool()> giveUpAtOnce = {});

    QCoro::Task<ErrorOutcome> onError(TransportError error) override;

private:
    Transport &m_transport;
    Sleeper &m_sleeper;
    std::function<bool()> m_giveUpAtOnce;
};

} // namespace kelza::http
