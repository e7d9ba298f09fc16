#pragma once

#include "http_core/http_request.h"
#include "http_core/http_response.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace kelza::devserver {

// One parsed request: method, decoded path, query, headers (looked up by name in any
// case with header()), body and the client's address.
using HttpRequest = httpcore::HttpRequest;

// One answer, written back by the connection.
struct HttpResponse
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    // Headers beyond Content-Type, Content-Length and Connection.
    httpcore::HeaderList headers;

    static HttpResponse json(int status, const QJsonObject &object);
    static HttpResponse json(int status, const QJsonArray &array);
    // {"message": text}
    static HttpResponse message(int status, const QString &text);
    // {"message": text, "errors": {field: [text]}}
    static HttpResponse validation(const QString &field, const QString &text);

    // The answer as the server core writes it; JSON and text say they are UTF-8.
    httpcore::HttpResponse toCore() const;
};

} // namespace kelza::devserver
