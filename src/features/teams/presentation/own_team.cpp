/*
 * Picks the first team whose owner id equals the user's, counting only positive user and team ids.
 */
#include "features/teams/presentation/own_team.h"

namespace kelza {

bool ownsTeam(const Team &team, qint64 userId)
{
    return userId > 0 && team.id > 0 && team.idUtilisateur == userId;
}

std::optional<Team> ownTeamOf(const QList<Team> &teams, qint64 userId)
{
    for (const Team &team : teams)
        if (ownsTeam(team, userId))
            return team;
    return std::nullopt;
}

} // namespace kelza
