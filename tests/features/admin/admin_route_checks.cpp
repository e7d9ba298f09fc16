#include "features/admin/presentation/admin_manage_screen.h"
#include "features/admin/presentation/admin_plan_form_screen.h"
#include "features/admin/presentation/admin_plans_screen.h"
#include "features/admin/presentation/dashboard/admin_dashboard_screen.h"
#include "features/admin/presentation/screens/admin_competitions_screen.h"
#include "features/admin/presentation/screens/admin_fields_screen.h"
#include "features/admin/presentation/screens/admin_teams_screen.h"
#include "features/admin/presentation/screens/admin_users_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

namespace {

// Without an id, the form creates a plan.
bool createsNewPlan(const AdminPlanFormScreen &screen)
{
    return !screen.isEdit();
}

// With an id alone, the form edits that plan once the list brings it.
bool editsAwaitedPlan(const AdminPlanFormScreen &screen)
{
    return screen.isEdit() && !screen.isFilled();
}

// The venue of the path.
bool managesVenue(const AdminManageScreen &screen)
{
    return screen.entity() == AdminEntity::terrains;
}

} // namespace

QList<RouteCheck> adminRouteChecks()
{
    return {
        opens<AdminDashboardScreen>("/admin"),
        opens<AdminUsersScreen>("/admin/users"),
        opens<AdminTeamsScreen>("/admin/teams"),
        opens<AdminCompetitionsScreen>("/admin/competitions"),
        opens<AdminFieldsScreen>("/admin/fields"),
        opens<AdminTeamsScreen>("/admin/moderation", "/admin/teams"),
        opens<AdminPlansScreen>("/admin/plans"),
        opensWhere<AdminPlanFormScreen>("/admin/plans/new", createsNewPlan),
        opensWhere<AdminPlanFormScreen>("/admin/plans/2/edit", editsAwaitedPlan),
        opensWhere<AdminManageScreen>("/admin/manage/terrains/5", managesVenue),
        // A table the administration does not manage goes back to its home.
        opens<AdminDashboardScreen>("/admin/manage/foo/5", "/admin"),
        opens<AdminDashboardScreen>("/admin/manage/Equipes/5", "/admin"),
    };
}

} // namespace kelza::test
