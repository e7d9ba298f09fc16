#pragma once

#include "features/activities/data/models/activity.h"
#include "features/matches/data/models/match_game.h"

#include <QDate>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace kelza {

class ApiClient;

// The matches and activities of one range of days, in the server's order.
struct CalendarData
{
    QList<MatchGame> matches;
    QList<Activity> activities;
};

// The calendar of the server, never cached. A transport error reaches the caller as its
// Failure; an answer of another shape (a body that is no object, a list that is no list,
// an element the match or activity reader refuses) throws json::JsonTypeError.
class CalendarRepository
{
public:
    // `api` must outlive the repository.
    explicit CalendarRepository(ApiClient &api)
        : m_api(api)
    { }

    // One GET /calendar with "from" and "to" ("yyyy-MM-dd"), then "team_id" and
    // "competition_id" when given, then "search" when the trimmed text is not empty.
    QCoro::Task<CalendarData> fetch(QDate from, QDate to, std::optional<qint64> teamId,
                                    std::optional<qint64> competitionId, QString search);

private:
    ApiClient &m_api;
};

} // namespace kelza
