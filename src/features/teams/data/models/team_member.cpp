/*
 * Wraps a user read from JSON together with the one membership that matters for a given team.
 */
#include "features/teams/data/models/team_member.h"

#include "shared/utils/person_name.h"

#include <boost/json/object.hpp>

namespace kelza {

TeamMember TeamMember::fromJson(const boost::json::object &json, qint64 teamId)
{
    TeamMember member;
    member.user = PlayerUser::fromJson(json);
    for (const PlayerPosition &position : member.user.positions) {
        if (position.idEquipe == teamId) {
            member.position = position;
            break;
        }
    }
    // Reached without a match when no membership names this team, so the post shown may then
    // belong to another team.
    if (!member.position && !member.user.positions.isEmpty())
        member.position = member.user.positions.first();
    return member;
}

qint64 TeamMember::id() const
{
    return position ? position->id : user.id;
}

QString TeamMember::fullName() const
{
    return joinNames(user.prenoms, user.nom);
}

} // namespace kelza
