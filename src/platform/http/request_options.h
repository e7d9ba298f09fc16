#pragma once

#include "platform/http/headers.h"
#include "platform/http/multipart_form.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <boost/json/value.hpp>

#include <chrono>
#include <optional>
#include <utility>
#include <variant>

namespace kelza::http {

using QueryParameters = QList<std::pair<QString, QString>>;

// The largest answer body a request accepts unless it asks for more.
inline constexpr qint64 defaultMaxResponseBytes = 32 * 1024 * 1024;

// No body, a JSON body, or a multipart form.
using RequestBody = std::variant<std::monostate, boost::json::value, MultipartForm>;

// One request as the interceptors and the transport see it. Each attempt of a
// request works on its own copy; `extra` travels from attempt to attempt.
struct RequestOptions
{
    QByteArray method = "GET";
    // Relative to the transport's base address ("/teams"), or an absolute address.
    QString path;
    QueryParameters queryParameters;
    RequestBody body;
    Headers headers;
    // Named values attached to the request by its interceptors ("retryCount").
    QVariantMap extra;
    // A larger answer fails ("Réponse du serveur trop volumineuse."); raise it for the
    // few downloads that need more.
    qint64 maxResponseBytes = defaultMaxResponseBytes;
    // This request's connect time-out, in place of the transport's.
    std::optional<std::chrono::milliseconds> connectTimeout;

    bool hasMultipartBody() const { return std::holds_alternative<MultipartForm>(body); }
};

} // namespace kelza::http
