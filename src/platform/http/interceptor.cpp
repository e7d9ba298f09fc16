#include "platform/http/interceptor.h"

namespace kelza::http {

QCoro::Task<> Interceptor::onRequest(RequestOptions &)
{
    co_return;
}

QCoro::Task<ErrorOutcome> Interceptor::onError(TransportError error)
{
    co_return ErrorOutcome(std::move(error));
}

} // namespace kelza::http
