#include "core/network/api_client.h"

#include "core/network/auth_interceptor.h"
#include "platform/http/retry_interceptor.h"
#include "platform/storage/credential_store.h"

#include <QCoro/QCoroSignal>

namespace kelza {

namespace {

const QString accessTokenKey = QStringLiteral("access_token");

http::TransportSettings transportSettings(const ApiClientOptions &options)
{
    http::TransportSettings settings;
    settings.baseUrl = QUrl(options.baseUrl);
    settings.connectTimeout = options.connectTimeout;
    settings.connectTimer = options.connectTimer;
    settings.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    return settings;
}

[[noreturn]] void throwUnfitBody(const http::RequestOptions &options)
{
    throw http::TransportError(http::TransportErrorKind::Other, options, std::nullopt,
                               QStringLiteral("La réponse du serveur n'a pas la forme attendue."));
}

} // namespace

ApiClient::ApiClient(std::shared_ptr<CredentialStore> credentials, std::shared_ptr<Sleeper> sleeper,
                     ApiClientOptions options, QObject *parent)
    : QObject(parent)
    , m_credentials(std::move(credentials))
    , m_sleeper(std::move(sleeper))
    , m_transport(transportSettings(options))
{
    Q_ASSERT(m_credentials && m_sleeper);
    m_transport.addInterceptor(std::make_unique<AuthInterceptor>(*this));
    m_transport.addInterceptor(
        std::make_unique<http::RetryInterceptor>(m_transport, *m_sleeper, [this] { return m_serverUnreachable; }));
    restoreToken(QPointer<ApiClient>(this), m_credentials);
}

ApiClient::~ApiClient() = default;

void ApiClient::setAuthToken(const QString &token)
{
    m_tokenDecided = true;
    m_token = token;
}

void ApiClient::clearAuthToken()
{
    m_tokenDecided = true;
    m_token.reset();
}

QCoro::Task<> ApiClient::waitForTokenRestore()
{
    if (m_restoring)
        co_await qCoro(this, &ApiClient::tokenRestoreFinished);
}

QCoro::Task<> ApiClient::restoreToken(QPointer<ApiClient> client, std::shared_ptr<CredentialStore> credentials)
{
    // Holds the store until its read ends, even when the client is gone by then.
    std::optional<QString> stored;
    try {
        stored = co_await credentials->read(accessTokenKey);
    } catch (...) {
        // An unusable store counts as no stored token; nothing is reported.
    }
    if (client)
        client->finishRestore(stored);
}

void ApiClient::finishRestore(const std::optional<QString> &stored)
{
    // A token set or cleared meanwhile (sign-in, sign-out) is newer than the stored one.
    if (!m_tokenDecided && stored && !stored->isEmpty())
        m_token = *stored;
    m_restoring = false;
    Q_EMIT tokenRestoreFinished();
}

void ApiClient::noteFailure(const http::TransportError &error)
{
    if (error.response()) {
        noteServerReached(true);
        return;
    }
    switch (error.kind()) {
    case http::TransportErrorKind::ConnectionError:
    case http::TransportErrorKind::ConnectionTimeout:
    case http::TransportErrorKind::SendTimeout:
    case http::TransportErrorKind::ReceiveTimeout:
        noteServerReached(false);
        return;
    case http::TransportErrorKind::BadCertificate:
    case http::TransportErrorKind::BadResponse:
    case http::TransportErrorKind::Cancel:
    case http::TransportErrorKind::Other:
        // Not a sign of the server's absence (a certificate refused, a cancelled request).
        return;
    }
}

void ApiClient::noteServerReached(bool reached)
{
    if (m_serverUnreachable == !reached)
        return;
    m_serverUnreachable = !reached;
    if (reached)
        Q_EMIT serverAnswered();
    else
        Q_EMIT serverLost();
}

http::RequestOptions ApiClient::makeOptions(QByteArray method, QString path, http::RequestBody body,
                                            http::QueryParameters queryParameters)
{
    http::RequestOptions options;
    options.method = std::move(method);
    options.path = std::move(path);
    options.body = std::move(body);
    options.queryParameters = std::move(queryParameters);
    return options;
}

template<>
ApiResponse<boost::json::value> ApiClient::fitBody(http::Response response, const http::RequestOptions &)
{
    ApiResponse<boost::json::value> fitted{response.statusCode, std::nullopt};
    if (!response.data.is_null())
        fitted.data = std::move(response.data);
    return fitted;
}

template<>
ApiResponse<boost::json::object> ApiClient::fitBody(http::Response response, const http::RequestOptions &options)
{
    ApiResponse<boost::json::object> fitted{response.statusCode, std::nullopt};
    if (response.data.is_null())
        return fitted;
    if (!response.data.is_object())
        throwUnfitBody(options);
    fitted.data = std::move(response.data.get_object());
    return fitted;
}

template<>
ApiResponse<boost::json::array> ApiClient::fitBody(http::Response response, const http::RequestOptions &options)
{
    ApiResponse<boost::json::array> fitted{response.statusCode, std::nullopt};
    if (response.data.is_null())
        return fitted;
    if (!response.data.is_array())
        throwUnfitBody(options);
    fitted.data = std::move(response.data.get_array());
    return fitted;
}

} // namespace kelza
