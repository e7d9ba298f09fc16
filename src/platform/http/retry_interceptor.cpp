#include "platform/http/retry_interceptor.h"

#include "platform/http/transport.h"
#include "platform/system/sleeper.h"

#include <QPointer>

namespace kelza::http {

namespace {

const QString retryCountKey = QStringLiteral("retryCount");

bool isRetried(TransportErrorKind kind)
{
    return kind == TransportErrorKind::ConnectionTimeout || kind == TransportErrorKind::ReceiveTimeout ||
        kind == TransportErrorKind::ConnectionError;
}

} // namespace

RetryInterceptor::RetryInterceptor(Transport &transport, Sleeper &sleeper, std::function<bool()> giveUpAtOnce)
    : m_transport(transport)
    , m_sleeper(sleeper)
    , m_giveUpAtOnce(std::move(giveUpAtOnce))
{ }

QCoro::Task<ErrorOutcome> RetryInterceptor::onError(TransportError error)
{
    const int retries = error.options().extra.value(retryCountKey, 0).toInt();
    if (!isRetried(error.kind()) || retries >= maxRetries || (m_giveUpAtOnce && m_giveUpAtOnce()))
        co_return ErrorOutcome(std::move(error));

    RequestOptions next = error.options();
    next.extra.insert(retryCountKey, retries + 1);
    // This interceptor goes with its transport: after the wait only locals are safe to use. The
    // wait ends as soon as the transport goes, and the request with it.
    const QPointer<Transport> transport(&m_transport);
    co_await m_sleeper.sleepWhileAlive(std::chrono::seconds(retries + 1), &m_transport);
    if (!transport)
        co_return ErrorOutcome(std::move(error));
    try {
        co_return ErrorOutcome(co_await transport->fetch(std::move(next)));
    } catch (const TransportError &) {
        // The later attempt's failure is dropped: the caller learns why the first one failed.
    }
    co_return ErrorOutcome(std::move(error));
}

} // namespace kelza::http
