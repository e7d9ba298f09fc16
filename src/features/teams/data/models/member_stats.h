#pragma once

#include "shared/models/skill.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// One member's match counters in a team. Each is 0 when missing or unreadable.
struct MemberCounters
{
    qint64 buts = 0;
    qint64 passes = 0;
    qint64 cartons = 0;

    // All zero.
    static const MemberCounters zero;

    static MemberCounters fromJson(const boost::json::object &json);

    bool operator==(const MemberCounters &) const = default;
};

// The member statistics of a team: counters by user id and the members' skills, in the
// server's order.
struct MemberStatsBundle
{
    QMap<qint64, MemberCounters> stats;
    QList<Skill> skills;

    // No counters, no skills.
    static const MemberStatsBundle empty;

    // "stats" entries whose key is an integer and whose value is an object; any other
    // "stats" gives no counters. "skills" must be a list of objects, missing or null;
    // anything else throws json::JsonTypeError.
    static MemberStatsBundle fromJson(const boost::json::object &json);

    // The first skill, in list order, of `userId` for `performance`, and of `type` when
    // one is given.
    std::optional<Skill> skillOf(qint64 userId, const QString &performance,
                                 const std::optional<QString> &type = std::nullopt) const;

    bool operator==(const MemberStatsBundle &) const = default;
};

} // namespace kelza
