#pragma once

#include "http_core/http_request.h"
#include "http_core/http_response.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace kelza::devserver {

// A field's name in a request body and the text refusing its value.
using FieldRefusal = std::pair<QString, QString>;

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
    // The lists of a JSON answer whose items come oldest first (a chat's messages), named by
    // their key ("" for the answer itself when it is a list): when the answer has no room for
    // all of them, it keeps the newest (boundedAnswer()).
    QStringList oldestFirst;

    static HttpResponse json(int status, const QJsonObject &object);
    static HttpResponse json(int status, const QJsonArray &array);
    // {"message": text}
    static HttpResponse message(int status, const QString &text);
    // 403 with the message refusing an action the caller may not take.
    static HttpResponse forbidden();
    // {"message": text, "errors": {field: [text]}}
    static HttpResponse validation(const QString &field, const QString &text);
    // {"message": first text, "errors": {field: [text], ...}}: every field refused at once.
    static HttpResponse validation(const QList<FieldRefusal> &refusals);

    // The answer as the server core writes it; JSON and text say they are UTF-8.
    httpcore::HttpResponse toCore() const;
};

} // namespace kelza::devserver
