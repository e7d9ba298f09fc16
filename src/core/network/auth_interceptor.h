#pragma once

#include "platform/http/interceptor.h"

namespace kelza {

class ApiClient;

// Puts the client's bearer token on requests to the API's own origin, once the
// stored token has been restored; on an HTTP 401 answer drops the token and
// tells the client's `unauthorized` listeners, then passes the error on.
class AuthInterceptor final : public http::Interceptor
{
public:
    explicit AuthInterceptor(ApiClient &client);

    QCoro::Task<> onRequest(http::RequestOptions &options) override;
    QCoro::Task<http::ErrorOutcome> onError(http::TransportError error) override;

private:
    ApiClient &m_client;
};

} // namespace kelza
