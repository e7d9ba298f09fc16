#include "features/admin/admin_routes.h"

#include "features/admin/data/models/admin_entity.h"

namespace kelza {

namespace {

ScreenRoute manage()
{
    ScreenRoute route = placeholderRoute(
        QStringLiteral("/admin/manage/:table/:id"), QStringLiteral("AdminManageScreen"), [](const RouterState &state) {
            const AdminEntity entity = *AdminEntity::fromKey(state.parameter(QStringLiteral("table")));
            return QVariantMap{{QStringLiteral("entity"), entity.key()},
                               {QStringLiteral("id"), route_arguments::id(state)}};
        });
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
        placeholderRoute(QStringLiteral("/admin"), QStringLiteral("AdminDashboardScreen")),
        placeholderRoute(QStringLiteral("/admin/users"), QStringLiteral("AdminUsersScreen")),
        placeholderRoute(QStringLiteral("/admin/teams"), QStringLiteral("AdminTeamsScreen")),
        placeholderRoute(QStringLiteral("/admin/competitions"), QStringLiteral("AdminCompetitionsScreen")),
        placeholderRoute(QStringLiteral("/admin/fields"), QStringLiteral("AdminFieldsScreen")),
        ScreenRoute{QStringLiteral("/admin/moderation"),
                    {},
                    [](const RouterState &) { return std::optional<QString>(QStringLiteral("/admin/teams")); }},
        placeholderRoute(QStringLiteral("/admin/plans"), QStringLiteral("AdminPlansScreen")),
        placeholderRoute(QStringLiteral("/admin/plans/new"), QStringLiteral("AdminPlanFormScreen")),
        placeholderRoute(
            QStringLiteral("/admin/plans/:id/edit"), QStringLiteral("AdminPlanFormScreen"),
            [](const RouterState &state) {
                return QVariantMap{{QStringLiteral("planId"), route_arguments::id(state)}};
            },
            true),
        manage(),
    };
}

} // namespace kelza
