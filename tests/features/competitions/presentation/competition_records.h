#pragma once

// The competitions screens' routes, and competitions as the server sends them.

#include "features/competitions/competitions_routes.h"
#include "features/rankings/rankings_routes.h"
#include "platform/routing/navigation.h"
#include "support/screen_fixture.h"
#include "support/task_runner.h"

#include <QByteArray>
#include <QLabel>
#include <QMap>
#include <QString>
#include <QUrl>

#include <boost/json/parse.hpp>

namespace kelza::test {

// The query of a request, by key.
using Query = QMap<QString, QString>;

inline Query queryOf(const RecordedRequest &request)
{
    Query query;
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        query.insert(key, value);
    return query;
}

inline QList<ScreenRoute> competitionScreensRoutes()
{
    return competitionsRoutes() + rankingsRoutes();
}

// A competition as the server lists it.
inline QByteArray competitionJson(qint64 id, const QString &nom, qint64 owner, const QByteArray &extra = {})
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"id_utilisateur\":" + QByteArray::number(owner) +
        ",\"nom\":\"" + nom.toUtf8() + "\"";
    if (!extra.isEmpty())
        json += "," + extra;
    return json + "}";
}

// The list answer holding `competitions` (JSON objects, comma separated).
inline QByteArray competitionPage(const QByteArray &competitions)
{
    return "{\"data\":[" + competitions + "],\"current_page\":1,\"last_page\":1,\"total\":0}";
}

} // namespace kelza::test
