#pragma once

#include "features/teams/data/models/team.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelza {

struct AppUser;

// The tabs of a team's page, in their order.
enum class TeamTab { dashboard, members, add, performances, competitions };

QString teamTabLabel(TeamTab tab);
// The tab a route names: "dashboard", "members", "add", "performances", "competitions";
// the dashboard for anything else.
TeamTab teamTabFromName(const QString &name);

// What the signed-in user (none: nobody signed in) may do on a team's page.
struct TeamRelation
{
    // The user owns the team: logo, editing and every member action.
    bool owner = false;
    // The owner, a member or an administrator.
    bool seesPerformances = false;
    // Somebody other than the owner is signed in.
    bool showsFollow = false;

    static TeamRelation of(const AppUser *user, const Team &team);

    bool operator==(const TeamRelation &) const = default;
};

// The tabs shown: dashboard, members, "add" for the owner, performances when allowed,
// competitions.
QList<TeamTab> visibleTeamTabs(const TeamRelation &relation);
// The position of `wanted` among `tabs`, else 0 (the dashboard).
int initialTeamTabIndex(const QList<TeamTab> &tabs, TeamTab wanted);

// The member count of the header: the member list when it is not empty, else the server's
// count, else 0.
qint64 headerMemberCount(const Team &team);
// "12 membres" (always this plural form).
QString headerMembersText(const Team &team);
// "0 compétition", "1 compétition", "2 compétitions".
QString headerCompetitionsText(const Team &team);
// "7 pts" when the team has statistics.
std::optional<QString> headerPointsText(const Team &team);

} // namespace kelza
