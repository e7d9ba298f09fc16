/*
 * Gives the dashboard only the team's id and the opener, so none of the team's other fields reach
 * it here.
 */
#include "features/teams/presentation/team_detail/team_dashboard_slot.h"

#include "features/teams/data/models/team.h"
#include "features/teams/presentation/dashboard/team_dashboard_tab.h"

namespace kelza {

QWidget *makeTeamDashboardTab(ProviderContainer &container, const Team &team, LocationOpener open)
{
    return new TeamDashboardTab(container, team.id, nullptr, std::move(open));
}

} // namespace kelza
