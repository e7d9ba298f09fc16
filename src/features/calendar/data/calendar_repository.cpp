/*
 * Turns a range of days and optional restrictions into one GET request, and its JSON answer into
 * matches and activities. Parameters that are not given are left out of the query and not sent
 * empty.
 */
#include "features/calendar/data/calendar_repository.h"

#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "features/matches/data/match_date_text.h"
#include "platform/json/json_reader.h"

#include <boost/json/value.hpp>

namespace kelza {

QCoro::Task<CalendarData> CalendarRepository::fetch(QDate from, QDate to, std::optional<qint64> teamId,
                                                    std::optional<qint64> competitionId, QString search)
{
    http::QueryParameters query{{QStringLiteral("from"), match_widgets::apiDate(from)},
                                {QStringLiteral("to"), match_widgets::apiDate(to)}};
    if (teamId)
        query.append({QStringLiteral("team_id"), QString::number(*teamId)});
    if (competitionId)
        query.append({QStringLiteral("competition_id"), QString::number(*competitionId)});
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty())
        query.append({QStringLiteral("search"), trimmed});

    // Wrapping the call converts its transport errors before they leave the co_await below.
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(QStringLiteral("/calendar"), query));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    CalendarData data;
    // An answer with no body or a JSON null counts as an empty calendar; this must come before
    // objectValue(), which needs an object.
    if (!answer.data || answer.data->is_null())
        co_return data;
    const boost::json::object &body = json::objectValue(*answer.data);
    // A list the reader reports as absent becomes an empty one, so matches can arrive without
    // activities and the other way round.
    data.matches = json::readOptionalRecordList(body, "matches", &MatchGame::fromJson).value_or(QList<MatchGame>());
    data.activities = json::readOptionalRecordList(body, "activities", &Activity::fromJson).value_or(QList<Activity>());
    co_return data;
}

} // namespace kelza
