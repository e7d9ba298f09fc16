/*
 * Pairs the competition paths with the screen type each must open. Where a path carries ids or a
 * mode, a small predicate also reads them back from the opened screen, so a route that reaches the
 * right screen with the wrong parameters still fails.
 */
#include "features/competitions/presentation/competition_resources_screen.h"
#include "features/competitions/presentation/competitions_list_screen.h"
#include "features/competitions/presentation/create_competition_screen.h"
#include "features/competitions/presentation/detail/competition_detail_screen.h"
#include "features/competitions/presentation/selection/competition_selection_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

namespace {

// Without a competition passed along, the form creates one.
bool creates(const CreateCompetitionScreen &screen)
{
    return !screen.isEditing();
}

// The 4 must match the id in the path listed below.
bool showsCompetition4(const CompetitionDetailScreen &screen)
{
    return screen.competitionId() == 4;
}

bool showsTeam9Of4(const CompetitionSelectionScreen &screen)
{
    return screen.competitionId() == 4 && screen.teamId() == 9;
}

// A type the page does not know is kept as it came (and shown as venues).
bool showsTeamsOf4(const CompetitionResourcesScreen &screen)
{
    // "teams" must survive unchanged as the type, while the title falls back to the one for
    // venues.
    return screen.competitionId() == 4 && screen.resourceType() == u"teams" && screen.title() == u"Ajouter un stade";
}

} // namespace

QList<RouteCheck> competitionsRouteChecks()
{
    return {
        opens<CompetitionsListScreen>("/competitions"),
        opensWhere<CreateCompetitionScreen>("/competitions/create", creates),
        opensWhere<CompetitionDetailScreen>("/competitions/4", showsCompetition4),
        opensWhere<CompetitionSelectionScreen>("/competitions/4/teams/9/selection", showsTeam9Of4),
        opensWhere<CompetitionResourcesScreen>("/competitions/4/resources/teams", showsTeamsOf4),
    };
}

} // namespace kelza::test
