#include "support/recorded_request.h"

#include "platform/json/json_codec.h"

namespace kelza::test {

boost::json::value RecordedRequest::jsonBody() const
{
    return kelza::json::parseJson(body);
}

QMap<QString, QString> RecordedRequest::queryMap() const
{
    QMap<QString, QString> items;
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        items.insert(key, value);
    return items;
}

} // namespace kelza::test
