#pragma once

#include "core/constants/api_constants.h"
#include "core/network/listener_list.h"
#include "platform/http/multipart_form.h"
#include "platform/http/request_options.h"
#include "platform/http/response.h"
#include "platform/http/transport.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace kelza {

class CredentialStore;
class Sleeper;

// A successful answer: its HTTP status and its decoded body, none when the body
// was empty. Body is boost::json::value, boost::json::object or boost::json::array.
// A body still held when the answer goes is freed on a worker thread (a page of
// thousands of records takes tens of milliseconds to free).
template<typename Body>
struct ApiResponse
{
    ApiResponse() = default;
    ApiResponse(int status, std::optional<Body> body)
        : statusCode(status)
        , data(std::move(body))
    { }
    ApiResponse(const ApiResponse &) = default;
    ApiResponse(ApiResponse &&) = default;
    ApiResponse &operator=(const ApiResponse &) = default;
    ApiResponse &operator=(ApiResponse &&) = default;
    ~ApiResponse()
    {
        if (data)
            json::releaseDecoded(std::move(*data));
    }

    int statusCode = 0;
    std::optional<Body> data;
};

struct ApiClientOptions
{
    // The API base address: the server root followed by "/api".
    QString baseUrl = ApiConstants::baseUrl();
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(30);
    // Waits of the connect time-out (virtual time in tests); a Qt timer when none.
    Sleeper *connectTimer = nullptr;
};

// The one HTTP client of the application. Sends JSON requests to the API base
// address with the bearer token, retries requests that could not reach the
// server (waiting 1, 2 and 3 s through the sleeper) and reacts to HTTP 401 by
// dropping the token and telling `unauthorized` before the caller sees the error.
// Failures reach the caller as http::TransportError; nothing is converted here.
//
// Every request waits until the token stored in the credential store has been
// read at construction, so the first requests of a run carry it too.
//
// The client remembers whether the last request that ended reached the server (any
// HTTP answer) or found it unreachable (no answer: refused, timed out); while it is
// unreachable a request is not retried and waits at most unreachableConnectTimeout to
// connect, so that a write soon falls back to the outbox and a page to the cache.
// The token goes only to the API's own origin, and never into an error.
class ApiClient final : public QObject
{
    Q_OBJECT

public:
    // The client keeps the store and the sleeper alive: a request still running when
    // their owner is gone (a page closed, the providers torn down) ends on them safely.
    // Neither may be null.
    ApiClient(std::shared_ptr<CredentialStore> credentials, std::shared_ptr<Sleeper> sleeper,
              ApiClientOptions options = {}, QObject *parent = nullptr);
    ~ApiClient() override;

    template<typename Body = boost::json::value>
    QCoro::Task<ApiResponse<Body>> get(QString path, http::QueryParameters queryParameters = {})
    {
        return fetchAs<Body>(makeOptions("GET", std::move(path), http::RequestBody(), std::move(queryParameters)));
    }
    template<typename Body = boost::json::value>
    QCoro::Task<ApiResponse<Body>> post(QString path, std::optional<boost::json::value> data = std::nullopt)
    {
        return request<Body>(std::move(path), std::move(data), "POST");
    }
    template<typename Body = boost::json::value>
    QCoro::Task<ApiResponse<Body>> put(QString path, std::optional<boost::json::value> data = std::nullopt)
    {
        return request<Body>(std::move(path), std::move(data), "PUT");
    }
    // DELETE (a C++ keyword, hence the name).
    template<typename Body = boost::json::value>
    QCoro::Task<ApiResponse<Body>> deleteResource(QString path, std::optional<boost::json::value> data = std::nullopt)
    {
        return request<Body>(std::move(path), std::move(data), "DELETE");
    }
    // POST of a multipart form. A form is sent once: a retry of it fails at once.
    template<typename Body = boost::json::value>
    QCoro::Task<ApiResponse<Body>> uploadFile(QString path, http::MultipartForm form)
    {
        return fetchAs<Body>(makeOptions("POST", std::move(path), http::RequestBody(std::move(form)), {}));
    }
    // A request with an explicit method ("POST", "PUT", "DELETE"), and header fields of
    // its own when given.
    template<typename Body = boost::json::value>
    QCoro::Task<ApiResponse<Body>> request(QString path, std::optional<boost::json::value> data, QByteArray method,
                                           http::Headers headers = {})
    {
        http::RequestBody body;
        if (data)
            body = std::move(*data);
        http::RequestOptions options = makeOptions(std::move(method), std::move(path), std::move(body), {});
        options.headers = std::move(headers);
        return fetchAs<Body>(std::move(options));
    }

    void setAuthToken(const QString &token);
    void clearAuthToken();
    const std::optional<QString> &token() const { return m_token; }

    UnauthorizedNotifier &unauthorized() { return m_unauthorized; }

    // True once the stored token has been read (or the store has failed).
    bool isTokenRestored() const { return !m_restoring; }
    // Resolves once the stored token has been read.
    QCoro::Task<> waitForTokenRestore();

    http::Transport &transport() { return m_transport; }

    // The connect time-out of a request while the server is known to be unreachable.
    static constexpr std::chrono::milliseconds unreachableConnectTimeout = std::chrono::seconds(5);

    // True when the last request that ended got no answer from the server.
    bool isServerUnreachable() const { return m_serverUnreachable; }

Q_SIGNALS:
    void tokenRestoreFinished();
    // A request found the server unreachable after the previous one had reached it.
    void serverLost();
    // The server answered a request after the last one had found it unreachable.
    void serverAnswered();

private:
    static http::RequestOptions makeOptions(QByteArray method, QString path, http::RequestBody body,
                                            http::QueryParameters queryParameters);
    // The answer's body as the caller's type; throws a transport error of the
    // kind other when it does not fit (an empty body always fits).
    template<typename Body>
    static ApiResponse<Body> fitBody(http::Response response, const http::RequestOptions &options);

    template<typename Body>
    QCoro::Task<ApiResponse<Body>> fetchAs(http::RequestOptions options)
    {
        if (m_serverUnreachable)
            options.connectTimeout = std::min(unreachableConnectTimeout, m_transport.settings().connectTimeout);
        const http::RequestOptions asked = options;
        // A request may end after the client is gone (a retry waiting when it went), or
        // cancelled while it is being destroyed: then nothing of it is touched.
        const QPointer<ApiClient> self(this);
        std::optional<http::Response> response;
        try {
            response = co_await m_transport.fetch(std::move(options));
        } catch (const http::TransportError &error) {
            if (self && error.kind() != http::TransportErrorKind::Cancel)
                self->noteFailure(error);
            throw;
        }
        if (self)
            self->noteServerReached(true);
        co_return fitBody<Body>(std::move(*response), asked);
    }

    // What a failed request tells of the server: an answer reached it, no answer did not.
    void noteFailure(const http::TransportError &error);
    void noteServerReached(bool reached);

    static QCoro::Task<> restoreToken(QPointer<ApiClient> client, std::shared_ptr<CredentialStore> credentials);
    void finishRestore(const std::optional<QString> &stored);

    std::shared_ptr<CredentialStore> m_credentials;
    std::shared_ptr<Sleeper> m_sleeper;
    http::Transport m_transport;
    std::optional<QString> m_token;
    UnauthorizedNotifier m_unauthorized;
    bool m_restoring = true;
    // Set once the token was set or cleared explicitly: the restore then keeps out.
    bool m_tokenDecided = false;
    bool m_serverUnreachable = false;
};

template<>
ApiResponse<boost::json::value> ApiClient::fitBody(http::Response response, const http::RequestOptions &options);
template<>
ApiResponse<boost::json::object> ApiClient::fitBody(http::Response response, const http::RequestOptions &options);
template<>
ApiResponse<boost::json::array> ApiClient::fitBody(http::Response response, const http::RequestOptions &options);

} // namespace kelza
