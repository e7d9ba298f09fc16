#include "core/network/auth_interceptor.h"

#include "core/network/api_client.h"

namespace kelza {

AuthInterceptor::AuthInterceptor(ApiClient &client)
    : m_client(client)
{ }

QCoro::Task<> AuthInterceptor::onRequest(http::RequestOptions &options)
{
    co_await m_client.waitForTokenRestore();
    options.headers.remove("Authorization");
    const std::optional<QString> &token = m_client.token();
    http::Transport &transport = m_client.transport();
    if (token && transport.isSameOrigin(transport.resolve(options)))
        options.headers.set("Authorization", "Bearer " + token->toUtf8());
}

QCoro::Task<http::ErrorOutcome> AuthInterceptor::onError(http::TransportError error)
{
    if (error.response() && error.response()->statusCode == 401) {
        m_client.clearAuthToken();
        m_client.unauthorized().notifyListeners();
    }
    co_return http::ErrorOutcome(std::move(error));
}

} // namespace kelza
