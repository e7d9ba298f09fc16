/*
 * Turns the server's member statistics into a map of counters keyed by user id plus a flat list of
 * skills. The bundle reader walks the "stats" object, hands each usable value to the counters' own
 * reader, then reads the skills separately. Lookups of a skill scan that list, so its order
 * decides which of several matches wins.
 */
#include "features/teams/data/models/member_stats.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/lenient_json.h"

#include <boost/json/object.hpp>

namespace kelza {

const MemberCounters MemberCounters::zero{};
const MemberStatsBundle MemberStatsBundle::empty{};

MemberCounters MemberCounters::fromJson(const boost::json::object &json)
{
    MemberCounters counters;
    counters.buts = lenient::asInt(json, "buts").value_or(0);
    counters.passes = lenient::asInt(json, "passes").value_or(0);
    counters.cartons = lenient::asInt(json, "cartons").value_or(0);
    return counters;
}

MemberStatsBundle MemberStatsBundle::fromJson(const boost::json::object &json)
{
    MemberStatsBundle bundle;
    if (const boost::json::object *stats = lenient::objectAt(json, "stats")) {
        for (const auto &entry : *stats) {
            bool isNumber = false;
            // JSON object keys are text, so the user id has to be parsed: "12" gives 12, while
            // "total" fails and is skipped. Keys such as "7" and "07" give the same id, and the
            // later one replaces the earlier.
            const qint64 userId = json::toQString(entry.key()).toLongLong(&isNumber);
            if (isNumber && entry.value().is_object())
                bundle.stats.insert(userId, MemberCounters::fromJson(entry.value().get_object()));
        }
    }
    if (const auto skills = json::readOptionalRecordList(json, "skills", Skill::fromJson))
        bundle.skills = *skills;
    return bundle;
}

std::optional<Skill> MemberStatsBundle::skillOf(qint64 userId, const QString &performance,
                                                const std::optional<QString> &type) const
{
    for (const Skill &skill : skills) {
        if (skill.idUtilisateur == userId && skill.performance == performance && (!type || skill.type == type))
            return skill;
    }
    return std::nullopt;
}

} // namespace kelza
