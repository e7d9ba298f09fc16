#pragma once

#include "features/teams/data/models/team.h"

#include <QList>

#include <optional>

namespace kelza {

// Whether the user `userId` owns `team`. A copy made while the server was unreachable
// (its id is not positive yet) is owned by nobody.
bool ownsTeam(const Team &team, qint64 userId);

// The user's own team: the first of `teams` (most recently updated first) that the user
// owns; none for a user id below 1 (nobody signed in).
std::optional<Team> ownTeamOf(const QList<Team> &teams, qint64 userId);

} // namespace kelza
