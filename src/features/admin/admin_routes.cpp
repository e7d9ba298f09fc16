#include "features/admin/admin_routes.h"

#include "features/admin/data/models/admin_entity.h"
#include "features/admin/presentation/admin_manage_screen.h"
#include "features/admin/presentation/admin_plan_form_screen.h"
#include "features/admin/presentation/admin_plans_screen.h"
#include "features/admin/presentation/dashboard/admin_dashboard_screen.h"
#include "features/admin/presentation/screens/admin_competitions_screen.h"
#include "features/admin/presentation/screens/admin_fields_screen.h"
#include "features/admin/presentation/screens/admin_teams_screen.h"
#include "features/admin/presentation/screens/admin_users_screen.h"

namespace kelza {

namespace {

ScreenRoute manage()
{
    ScreenRoute route{QStringLiteral("/admin/manage/:table/:id"),
                      [](ProviderContainer &container, const RouterState &state) {
                          const AdminEntity entity = *AdminEntity::fromKey(state.parameter(QStringLiteral("table")));
                          return new AdminManageScreen(container, entity, state.intParameter(QStringLiteral("id")));
                      }};
    route.redirect = [](const RouterState &state) -> std::optional<QString> {
        if (!AdminEntity::fromKey(state.parameter(QStringLiteral("table"))))
            return QStringLiteral("/admin");
        return std::nullopt;
    };
    return route;
}

} // namespace

QList<ScreenRoute> adminRoutes()
{
    return {
        screenRoute<AdminDashboardScreen>(adminSectionRoute(AdminSection::dashboard)),
        screenRoute<AdminUsersScreen>(QStringLiteral("/admin/users")),
        screenRoute<AdminTeamsScreen>(QStringLiteral("/admin/teams")),
        screenRoute<AdminCompetitionsScreen>(QStringLiteral("/admin/competitions")),
        screenRoute<AdminFieldsScreen>(QStringLiteral("/admin/fields")),
        ScreenRoute{QStringLiteral("/admin/moderation"),
                    {},
                    [](const RouterState &) { return std::optional<QString>(QStringLiteral("/admin/teams")); }},
        screenRoute<AdminPlansScreen>(QStringLiteral("/admin/plans")),
        screenRoute<AdminPlanFormScreen>(QStringLiteral("/admin/plans/new")),
        {QStringLiteral("/admin/plans/:id/edit"),
         [](ProviderContainer &container, const RouterState &state) {
             const Plan *plan = state.extraAs<Plan>();
             return new AdminPlanFormScreen(container, state.intParameter(QStringLiteral("id")),
                                            plan ? std::optional<Plan>(*plan) : std::nullopt);
         }},
        manage(),
    };
}

} // namespace kelza
