#pragma once

#include "platform/http/request_options.h"
#include "platform/http/response.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace kelza::http {

enum class TransportErrorKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse,
    Cancel,
    ConnectionError,
    Other,
};

QString transportErrorKindName(TransportErrorKind kind);

// The failure of one request: what was asked, the answer when one arrived, and
// a message. Its text (what()) names the kind, method, path and message only:
// never a header, a body or a query; its options never hold the Authorization header.
class TransportError : public std::exception
{
public:
    TransportError(TransportErrorKind kind, RequestOptions options, std::optional<Response> response,
                   std::optional<QString> message);

    TransportErrorKind kind() const { return m_kind; }
    const RequestOptions &options() const { return m_options; }
    const std::optional<Response> &response() const { return m_response; }
    const std::optional<QString> &message() const { return m_message; }

    const char *what() const noexcept override { return m_what.constData(); }

private:
    TransportErrorKind m_kind;
    RequestOptions m_options;
    std::optional<Response> m_response;
    std::optional<QString> m_message;
    QByteArray m_what;
};

} // namespace kelza::http
