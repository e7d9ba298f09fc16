#pragma once

#include "http_core/http_request.h"

#include <QMap>
#include <QString>

#include <boost/json/value.hpp>

namespace kelza::test {

// One request as the loopback server received it: method, decoded path, query,
// headers in arrival order with their names as sent (header() finds one in any case),
// raw body (multipart bodies included, chunked encoding removed) and peer.
struct RecordedRequest : httpcore::HttpRequest
{
    // The body parsed as JSON; throws JsonParseError when it is not JSON.
    boost::json::value jsonBody() const;
    // The query's decoded items by key (the last one of a repeated key).
    QMap<QString, QString> queryMap() const;
};

} // namespace kelza::test
