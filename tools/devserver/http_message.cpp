#include "http_message.h"

#include <QJsonDocument>

namespace kelza::devserver {

HttpResponse HttpResponse::json(int status, const QJsonObject &object)
{
    return {status, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

HttpResponse HttpResponse::json(int status, const QJsonArray &array)
{
    return {status, "application/json", QJsonDocument(array).toJson(QJsonDocument::Compact)};
}

HttpResponse HttpResponse::message(int status, const QString &text)
{
    return json(status, QJsonObject{{QStringLiteral("message"), text}});
}

HttpResponse HttpResponse::forbidden()
{
    return message(403, QStringLiteral("Action non autorisée."));
}

HttpResponse HttpResponse::validation(const QString &field, const QString &text)
{
    return json(422,
                QJsonObject{{QStringLiteral("message"), text},
                            {QStringLiteral("errors"), QJsonObject{{field, QJsonArray{text}}}}});
}

HttpResponse HttpResponse::validation(const QList<FieldRefusal> &refusals)
{
    QJsonObject errors;
    for (const auto &[field, text] : refusals) {
        QJsonArray texts = errors.value(field).toArray();
        texts.append(text);
        errors.insert(field, texts);
    }
    return json(422,
                QJsonObject{{QStringLiteral("message"), refusals.isEmpty() ? QString() : refusals.first().second},
                            {QStringLiteral("errors"), errors}});
}

httpcore::HttpResponse HttpResponse::toCore() const
{
    const bool text = contentType.startsWith("application/json") || contentType.startsWith("text/");
    httpcore::HttpResponse response =
        httpcore::HttpResponse::withBody(status, text ? contentType + "; charset=utf-8" : contentType, body);
    response.headers.append(headers);
    return response;
}

} // namespace kelza::devserver
