/*
 * Reads a team's match record from JSON and writes it back under one fixed set of keys. Goals may
 * arrive under either of two names; since writing uses the first, a stored record is read back
 * without the alternatives.
 */
#include "features/teams/data/models/team_statistics.h"

#include "shared/utils/lenient_json.h"

#include <boost/json/object.hpp>

namespace kelza {

namespace {

// The alternative key is read only when the first one is missing or null; a first key
// holding an unreadable value gives 0.
qint64 countOf(const boost::json::object &json, boost::json::string_view key, boost::json::string_view alternative)
{
    const boost::json::value *first = json.if_contains(key);
    // Presence decides, not the value: {"goals_scored": null, "goals_for": 12} gives 12, but
    // {"goals_scored": 0, "goals_for": 12} gives 0. When neither key exists the pointer is null,
    // and the count ends up 0.
    const boost::json::value *chosen = first && !first->is_null() ? first : json.if_contains(alternative);
    return lenient::asInt(chosen).value_or(0);
}

} // namespace

const TeamStatistics TeamStatistics::empty{};

TeamStatistics TeamStatistics::fromJson(const boost::json::object &json)
{
    TeamStatistics statistics;
    statistics.totalMatches = lenient::asInt(json, "total_matches").value_or(0);
    statistics.wins = lenient::asInt(json, "wins").value_or(0);
    statistics.draws = lenient::asInt(json, "draws").value_or(0);
    statistics.defeats = lenient::asInt(json, "defeats").value_or(0);
    statistics.goalsScored = countOf(json, "goals_scored", "goals_for");
    statistics.goalsConceded = countOf(json, "goals_conceded", "goals_against");
    statistics.points = lenient::asInt(json, "points").value_or(0);
    statistics.membersCount = lenient::asInt(json, "members_count").value_or(0);
    return statistics;
}

boost::json::object TeamStatistics::toJson() const
{
    return {
        {"total_matches", totalMatches},
        {"wins", wins},
        {"draws", draws},
        {"defeats", defeats},
        {"goals_scored", goalsScored},
        {"goals_conceded", goalsConceded},
        {"points", points},
        {"members_count", membersCount},
    };
}

} // namespace kelza
