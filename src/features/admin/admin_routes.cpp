#include "features/admin/admin_routes.h"

#include "features/admin/data/models/admin_entity.h"
#include "features/admin/presentation/admin_section_placeholder.h"
#include "features/admin/presentation/screens/admin_teams_screen.h"
#include "features/admin/presentation/screens/admin_users_screen.h"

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

// A section whose page is still to come: the frame with its tab.
ScreenRoute sectionPlaceholder(AdminSection section)
{
    return {adminSectionRoute(section), [section](ProviderContainer &container, const RouterState &) {
                return new AdminSectionPlaceholder(container, section);
            }};
}

} // namespace

QList<ScreenRoute> adminRoutes()
{
    return {
        sectionPlaceholder(AdminSection::dashboard),
        screenRoute<AdminUsersScreen>(QStringLiteral("/admin/users")),
        screenRoute<AdminTeamsScreen>(QStringLiteral("/admin/teams")),
        sectionPlaceholder(AdminSection::competitions),
        sectionPlaceholder(AdminSection::fields),
        ScreenRoute{QStringLiteral("/admin/moderation"),
                    {},
                    [](const RouterState &) { return std::optional<QString>(QStringLiteral("/admin/teams")); }},
        sectionPlaceholder(AdminSection::plans),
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
