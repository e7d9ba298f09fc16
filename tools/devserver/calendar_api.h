#pragma once

#include "router.h"
#include "server_context.h"

#include <QDate>
#include <QJsonObject>
#include <QUrlQuery>

namespace kelza::devserver {

// GET /calendar: the matches and activities dated from "from" to "to" (both "yyyy-MM-dd",
// included), each as stored with its references, ordered by day then time. "team_id"
// keeps the matches the team plays and the team's activities; "competition_id" keeps the
// competition's matches (activities belong to no competition); "search" keeps the records
// whose team, competition, title or content holds the text, in any case.
class CalendarApi
{
public:
    explicit CalendarApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

private:
    HttpResponse calendar(const ApiCall &call) const;

    ServerContext &m_context;
};

} // namespace kelza::devserver
