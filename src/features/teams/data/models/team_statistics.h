#pragma once

#include <QtGlobal>

#include <boost/json/fwd.hpp>

namespace kelza {

// A team's match record. Every count is 0 when missing or unreadable.
struct TeamStatistics
{
    qint64 totalMatches = 0;
    qint64 wins = 0;
    qint64 draws = 0;
    qint64 defeats = 0;
    // "goals_scored", else "goals_for".
    qint64 goalsScored = 0;
    // "goals_conceded", else "goals_against".
    qint64 goalsConceded = 0;
    qint64 points = 0;
    qint64 membersCount = 0;

    // All zero.
    static const TeamStatistics empty;

    static TeamStatistics fromJson(const boost::json::object &json);
    // The eight keys under their first names, in order.
    boost::json::object toJson() const;

    bool operator==(const TeamStatistics &) const = default;
};

} // namespace kelza
