/*
 * Reads a team and its nested records from JSON and writes it back for storage. Nested objects and
 * lists are handed to the readers of their own types, and a missing one leaves the optional unset
 * or the list empty. The written form leaves the members out, so a team read back from it has an
 * empty member list and differs from the original if that had members.
 */
#include "features/teams/data/models/team.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/lenient_json.h"

#include <boost/json/object.hpp>

#include <algorithm>

namespace kelza {

Team Team::fromJson(const boost::json::object &json)
{
    Team team;
    team.id = lenient::asInt(json, "id").value_or(0);
    team.idUtilisateur = lenient::asInt(json, "id_utilisateur").value_or(0);
    team.nom = lenient::asStr(json, "nom").value_or(QString());
    team.lieu = lenient::asStr(json, "lieu");
    team.logo = lenient::asStr(json, "logo");
    team.statut = lenient::asInt(json, "statut").value_or(1);
    team.membersCount = lenient::asInt(json, "members_count");
    if (const boost::json::object *statistics = lenient::objectAt(json, "statistics"))
        team.statistics = TeamStatistics::fromJson(*statistics);
    if (const boost::json::object *owner = lenient::objectAt(json, "owner"))
        team.owner = TeamOwner::fromJson(*owner);
    if (const boost::json::array *members = lenient::arrayAt(json, "members")) {
        // Each member needs the team's id to pick the membership that belongs to this team, so
        // "id" must be read before "members". The lambda supplies that second argument, since the
        // list reader passes only the object. With an unreadable id, memberships are compared with
        // 0.
        const qint64 teamId = team.id;
        team.members = json::readRecordList(*members, "members", [teamId](const boost::json::object &member) {
            return TeamMember::fromJson(member, teamId);
        });
    }
    if (const boost::json::array *competitions = lenient::arrayAt(json, "competitions"))
        team.competitions = json::readRecordList(*competitions, "competitions", TeamCompetition::fromJson);
    team.createdAt = lenient::asStr(json, "created_at");
    team.updatedAt = lenient::asStr(json, "updated_at");
    return team;
}

boost::json::object Team::toJson() const
{
    // Built beforehand because the initializer list below can't hold a loop; it is then moved in.
    // A team without competitions writes an empty array, not null.
    boost::json::array competitionList;
    for (const TeamCompetition &competition : competitions)
        competitionList.push_back(competition.toJson());
    return {
        {"id", id},
        {"id_utilisateur", idUtilisateur},
        {"nom", json::toJsonValue(nom)},
        {"lieu", json::toJsonValue(lieu)},
        {"logo", json::toJsonValue(logo)},
        {"statut", statut},
        {"members_count", json::toJsonValue(membersCount)},
        {"statistics", statistics ? boost::json::value(statistics->toJson()) : boost::json::value(nullptr)},
        {"owner", owner ? boost::json::value(owner->toJson()) : boost::json::value(nullptr)},
        {"competitions", std::move(competitionList)},
        {"created_at", json::toJsonValue(createdAt)},
        {"updated_at", json::toJsonValue(updatedAt)},
    };
}

bool Team::hasMember(qint64 userId) const
{
    return std::any_of(members.cbegin(), members.cend(),
                       [userId](const TeamMember &member) { return member.user.id == userId; });
}

} // namespace kelza
