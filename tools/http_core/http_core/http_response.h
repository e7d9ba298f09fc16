#pragma once

#include "http_core/http_request.h"

#include <QByteArray>

namespace kelza::httpcore {

// One answer. The server adds Content-Length and Connection when it writes it.
struct HttpResponse
{
    int status = 200;
    HeaderList headers;
    QByteArray body;
    // Close the connection without any answer.
    bool dropConnection = false;

    static HttpResponse withBody(int status, const QByteArray &contentType, const QByteArray &body);
    static HttpResponse dropped();

    // The bytes on the wire: status line, headers and body.
    QByteArray serialize(bool keepAlive) const;
};

// "OK", "Not Found"…; empty for a status without a registered reason.
QByteArray reasonPhrase(int status);

} // namespace kelza::httpcore
