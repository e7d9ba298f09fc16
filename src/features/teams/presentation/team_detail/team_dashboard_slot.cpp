#include "features/teams/presentation/team_detail/team_dashboard_slot.h"

#include "features/players/presentation/widgets/page_body.h"
#include "features/teams/data/models/team.h"
#include "shared/widgets/empty_state.h"

namespace kelza {

QWidget *makeTeamDashboardTab(ProviderContainer &, const Team &)
{
    auto *placeholder = new EmptyState(QStringLiteral("dashboard"), QStringLiteral("Tableau de bord"),
                                       QStringLiteral("Le tableau de bord de l'équipe arrive bientôt."));
    placeholder->setObjectName(QStringLiteral("dashboardPlaceholder"));
    return new PageBody({placeholder});
}

} // namespace kelza
