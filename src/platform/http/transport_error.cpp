/*
 * Composes the text of a failed request once, when the error is constructed, so that what() only
 * has to hand out a pointer to stored bytes.
 */
#include "platform/http/transport_error.h"

namespace kelza::http {

QString transportErrorKindName(TransportErrorKind kind)
{
    switch (kind) {
    case TransportErrorKind::ConnectionTimeout:
        return QStringLiteral("connection time-out");
    case TransportErrorKind::SendTimeout:
        return QStringLiteral("send time-out");
    case TransportErrorKind::ReceiveTimeout:
        return QStringLiteral("receive time-out");
    case TransportErrorKind::BadCertificate:
        return QStringLiteral("bad certificate");
    case TransportErrorKind::BadResponse:
        return QStringLiteral("bad response");
    case TransportErrorKind::Cancel:
        return QStringLiteral("cancel");
    case TransportErrorKind::ConnectionError:
        return QStringLiteral("connection error");
    // This case and a value outside the enumeration both end at the last return, so the function
    // has a name for whatever it is given.
    case TransportErrorKind::Other:
        break;
    }
    return QStringLiteral("other");
}

// The options are taken by value, so removing the header below leaves the caller's own copy
// intact. A GET of "/items?q=a" answered with 404 reads "TransportError(bad response) GET /items
// HTTP 404", then a colon and the message if there is one.
TransportError::TransportError(TransportErrorKind kind, RequestOptions options, std::optional<Response> response,
                               std::optional<QString> message)
    : m_kind(kind)
    , m_options(std::move(options))
    , m_response(std::move(response))
    , m_message(std::move(message))
{
    // An error value may be kept, copied or logged: it never holds the credentials.
    m_options.headers.remove("Authorization");
    // The path only: a query may carry search texts, and headers the token.
    QString text = QStringLiteral("TransportError(") + transportErrorKindName(m_kind) + QStringLiteral(") ") +
        QString::fromLatin1(m_options.method) + u' ' + m_options.path.section(u'?', 0, 0);
    if (m_response)
        text += QStringLiteral(" HTTP ") + QString::number(m_response->statusCode);
    if (m_message)
        text += QStringLiteral(": ") + *m_message;
    // Kept in a member because what() returns a pointer into it, which must stay valid as long as
    // the error does.
    m_what = text.toUtf8();
}

} // namespace kelza::http
