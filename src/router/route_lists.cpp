#include "router/route_lists.h"

#include "features/activities/activities_routes.h"
#include "features/admin/admin_routes.h"
#include "features/auth/auth_routes.h"
#include "features/calendar/calendar_routes.h"
#include "features/competitions/competitions_routes.h"
#include "features/fields/fields_routes.h"
#include "features/home/home_routes.h"
#include "features/matches/matches_routes.h"
#include "features/media/media_routes.h"
#include "features/messaging/messaging_routes.h"
#include "features/news/news_routes.h"
#include "features/notifications/notifications_routes.h"
#include "features/plans/plans_routes.h"
#include "features/players/players_routes.h"
#include "features/profile_settings/profile_settings_routes.h"
#include "features/propositions/propositions_routes.h"
#include "features/rankings/rankings_routes.h"
#include "features/teams/teams_routes.h"

#include <QHash>

#include <stdexcept>

namespace kelza {

namespace {

// Every route the features declare, by path template.
const QHash<QString, ScreenRoute> &declaredRoutes()
{
    static const QHash<QString, ScreenRoute> routes = [] {
        QHash<QString, ScreenRoute> all;
        for (const QList<ScreenRoute> &feature :
             {authRoutes(), newsRoutes(), competitionsRoutes(), rankingsRoutes(), matchesRoutes(), mediaRoutes(),
              propositionsRoutes(), homeRoutes(), profileSettingsRoutes(), teamsRoutes(), fieldsRoutes(),
              activitiesRoutes(), messagingRoutes(), notificationsRoutes(), calendarRoutes(), adminRoutes(),
              plansRoutes(), playersRoutes()}) {
            for (const ScreenRoute &route : feature) {
                if (all.contains(route.path))
                    throw std::logic_error("route declared twice: " + route.path.toStdString());
                all.insert(route.path, route);
            }
        }
        return all;
    }();
    return routes;
}

QList<ScreenRoute> pick(std::initializer_list<const char *> paths)
{
    QList<ScreenRoute> picked;
    for (const char *path : paths) {
        const auto route = declaredRoutes().constFind(QString::fromUtf8(path));
        if (route == declaredRoutes().constEnd())
            throw std::logic_error(std::string("no feature declares the route ") + path);
        picked.append(*route);
    }
    return picked;
}

} // namespace

QStringList declaredRoutePaths()
{
    return declaredRoutes().keys();
}

const QList<ScreenRoute> &signInRoutes()
{
    static const QList<ScreenRoute> routes = pick({"/login", "/register", "/forgot-password"});
    return routes;
}

const QList<ScreenRoute> &mainRoutes()
{
    // Literal siblings stand before their parameter siblings ("/teams/create" before "/teams/:id").
    static const QList<ScreenRoute> routes = pick({
        "/",
        "/competitions",
        "/matches",
        "/more",
        "/profile",
        "/teams/create",
        "/teams/:id",
        "/competitions/create",
        "/competitions/:id",
        "/competitions/:id/teams/:teamId/selection",
        "/fields",
        "/fields/create",
        "/matches/create",
        "/matches/friendly",
        "/matches/:id",
        "/matches/:id/edit",
        "/matches/:id/live",
        "/activities",
        "/activities/:id",
        "/news/compose",
        "/news/:id",
        "/messaging",
        "/messaging/private/:userId",
        "/messaging/groups/create",
        "/messaging/groups/:id",
        "/notifications",
        "/settings",
        "/calendar",
        "/admin",
        "/admin/users",
        "/admin/teams",
        "/admin/competitions",
        "/admin/fields",
        "/admin/moderation",
        "/admin/plans",
        "/admin/plans/new",
        "/admin/plans/:id/edit",
        "/admin/manage/:table/:id",
    });
    return routes;
}

const QList<ScreenRoute> &peopleRoutes()
{
    static const QList<ScreenRoute> routes = pick({
        "/teams",
        "/my-team",
        "/teams/:id/members",
        "/teams/:id/add-member",
        "/teams/:id/performances",
        "/users",
        "/users/:id",
        "/users/:id/career",
        "/career",
        "/card",
        "/plans",
    });
    return routes;
}

const QList<ScreenRoute> &competitionRoutes()
{
    static const QList<ScreenRoute> routes = pick({
        "/rankings",
        "/propositions",
        "/matches/:id/media",
        "/competitions/:id/resources/:type",
    });
    return routes;
}

const QList<ScreenRoute> &activityRoutes()
{
    static const QList<ScreenRoute> routes = pick({
        "/messaging/directory",
        "/messaging/groups/:id/details",
        "/messaging/groups/:id/edit",
        "/settings/password",
        "/settings/contact/:type",
    });
    return routes;
}

} // namespace kelza
