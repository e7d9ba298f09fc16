#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

namespace kelza::httpcore {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as the server received it.
struct HttpRequest
{
    QByteArray method; // as sent ("GET")
    QString path; // decoded, without the query
    QUrlQuery query;
    HeaderList headers; // in arrival order, names as sent
    QByteArray body; // chunked transfer encoding removed
    QHostAddress peer; // the client's address

    // The first header of that name (case-insensitive); empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
};

} // namespace kelza::httpcore
