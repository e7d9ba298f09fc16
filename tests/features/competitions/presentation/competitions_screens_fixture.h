#pragma once

// The competitions screens over the teams screens' fixture (a container over a loopback
// server, a router, a signed-in account), with the competitions and rankings routes.

#include "../../teams/presentation/teams_screens_fixture.h"

#include "features/competitions/competitions_routes.h"
#include "features/rankings/rankings_routes.h"

namespace kelza::test {

inline QList<ScreenRoute> competitionScreensRoutes()
{
    return competitionsRoutes() + rankingsRoutes();
}

// A competition as the server lists it.
inline QByteArray competitionJson(qint64 id, const QString &nom, qint64 owner, const QByteArray &extra = {})
{
    return teamJson(id, nom, owner, extra);
}

// The list answer holding `competitions` (JSON objects, comma separated).
inline QByteArray competitionPage(const QByteArray &competitions)
{
    return "{\"data\":[" + competitions + "],\"current_page\":1,\"last_page\":1,\"total\":0}";
}

} // namespace kelza::test
