#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <boost/json/value.hpp>

namespace kelza::test {

// One request as the loopback server received it.
struct RecordedRequest
{
    QByteArray method;
    QString path; // decoded, without the query
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers; // in arrival order, names as sent
    QByteArray body; // raw (multipart bodies included), chunked encoding removed

    // The first header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The body parsed as JSON; throws JsonParseError when it is not JSON.
    boost::json::value jsonBody() const;
};

} // namespace kelza::test
