#include "features/competitions/competitions_routes.h"

#include "features/competitions/presentation/competition_resources_screen.h"
#include "features/competitions/presentation/competitions_list_screen.h"
#include "features/competitions/presentation/create_competition_screen.h"
#include "features/competitions/presentation/detail/competition_detail_screen.h"
#include "features/competitions/presentation/selection/competition_selection_screen.h"
#include "platform/routing/router_state.h"

namespace kelza {

QList<ScreenRoute> competitionsRoutes()
{
    return {
        screenRoute<CompetitionsListScreen>(QStringLiteral("/competitions")),
        {QStringLiteral("/competitions/create"),
         [](ProviderContainer &container, const RouterState &state) {
             // Creation; with a competition passed along, the edit of that competition.
             const Competition *competition = state.extraAs<Competition>();
             return new CreateCompetitionScreen(container,
                                                competition ? std::optional<Competition>(*competition) : std::nullopt);
         }},
        {QStringLiteral("/competitions/:id"),
         [](ProviderContainer &container, const RouterState &state) {
             return new CompetitionDetailScreen(container, state.intParameter(QStringLiteral("id")));
         }},
        {QStringLiteral("/competitions/:id/teams/:teamId/selection"),
         [](ProviderContainer &container, const RouterState &state) {
             return new CompetitionSelectionScreen(container, state.intParameter(QStringLiteral("id")),
                                                   state.intParameter(QStringLiteral("teamId")));
         }},
        {QStringLiteral("/competitions/:id/resources/:type"),
         [](ProviderContainer &container, const RouterState &state) {
             return new CompetitionResourcesScreen(container, state.intParameter(QStringLiteral("id")),
                                                   state.parameter(QStringLiteral("type")));
         }},
    };
}

} // namespace kelza
