#pragma once

#include "platform/http/headers.h"
#include "platform/http/interceptor.h"
#include "platform/http/request_options.h"
#include "platform/http/response.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

class QHttpMultiPart;
class QNetworkReply;

namespace kelza {
class Sleeper;
}

namespace kelza::http {

struct TransportSettings
{
    // Relative request paths are appended to it.
    QUrl baseUrl;
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(30);
    // Waits of the connect time-out; a Qt timer when none is given.
    Sleeper *connectTimer = nullptr;
    // Sent with every request; a request's own headers take precedence.
    Headers headers;
};

// The HTTP client under the API client: sends requests through its interceptor
// chain and decodes the answers. An answer outside 200-299 fails as a bad
// response carrying the decoded answer. Redirects are followed only within
// the same origin; TLS verification always applies. No receive time-out. An answer's
// body is limited in size (RequestOptions::maxResponseBytes), and a large one is decoded
// on a worker thread. Destroying the transport ends every pending request with the
// cancellation error, which reaches its caller without going through the interceptors.
class Transport final : public QObject
{
public:
    explicit Transport(TransportSettings settings, QObject *parent = nullptr);
    ~Transport() override;

    const TransportSettings &settings() const { return m_settings; }
    void addInterceptor(std::unique_ptr<Interceptor> interceptor);

    // The request's absolute address: the base address and the path, then the query.
    QUrl resolve(const RequestOptions &options) const;
    // True when the address has the base address's scheme, host and port.
    bool isSameOrigin(const QUrl &url) const;

    // One attempt through every interceptor: the response, or throws TransportError.
    QCoro::Task<Response> fetch(RequestOptions options);

private:
    QCoro::Task<Response> send(RequestOptions options);
    QNetworkReply *start(const RequestOptions &options);
    QHttpMultiPart *buildMultipart(const RequestOptions &options) const;

    TransportSettings m_settings;
    QNetworkAccessManager m_manager;
    std::vector<std::unique_ptr<Interceptor>> m_interceptors;
    QSet<QNetworkReply *> m_pending;
    // Set while the transport is destroyed.
    bool m_closing = false;
};

} // namespace kelza::http
