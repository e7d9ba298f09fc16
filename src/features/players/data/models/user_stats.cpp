/*
 * Reads a user's figures with two degrees of strictness: the counts and the events by type fall
 * back to 0 or to nothing, while the two record lists accept absence but not a wrong shape.
 * `skillsOfType` then filters the skills already read, with no further request.
 */
#include "features/players/data/models/user_stats.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/lenient_json.h"

#include <boost/json/object.hpp>

namespace kelza {

UserStats UserStats::fromJson(const boost::json::object &json)
{
    UserStats stats;
    stats.totalGoals = lenient::asInt(json, "total_goals").value_or(0);
    stats.totalMatches = lenient::asInt(json, "total_matches").value_or(0);
    stats.teamsCount = lenient::asInt(json, "teams_count").value_or(0);
    if (const boost::json::object *events = lenient::objectAt(json, "events_by_type")) {
        // Boost.JSON iterates an object in insertion order, which keeps the server's order. A
        // count that cannot be read becomes 0, but its label is still listed.
        for (const boost::json::key_value_pair &entry : *events)
            stats.eventsByType.append({json::toQString(entry.key()), lenient::asInt(&entry.value()).value_or(0)});
    }
    // The fallback covers only an absent list; a malformed one has already thrown by then.
    stats.recentEvents =
        json::readOptionalRecordList(json, "recent_events", GameEventItem::fromJson).value_or(QList<GameEventItem>());
    stats.skills = json::readOptionalRecordList(json, "skills", Skill::fromJson).value_or(QList<Skill>());
    return stats;
}

QList<Skill> UserStats::skillsOfType(const QString &type) const
{
    QList<Skill> matching;
    for (const Skill &skill : skills) {
        // The comparison is case-sensitive, and no match gives an empty list.
        if (skill.type == type)
            matching.append(skill);
    }
    return matching;
}

} // namespace kelza
