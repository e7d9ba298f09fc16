#include "support/recorded_request.h"

#include "platform/json/json_codec.h"

namespace kelza::test {

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

boost::json::value RecordedRequest::jsonBody() const
{
    return kelza::json::parseJson(body);
}

} // namespace kelza::test
