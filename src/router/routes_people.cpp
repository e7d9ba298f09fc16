/*
 * Declares the routes in a list created on the first call and shared by later ones. Several paths
 * open the same screen and differ only in the arguments their lambdas build: the team tabs share
 * one helper, and the career screen is reached with or without a user id.
 */
#include "router/routes_people.h"

#include "router/route_pages.h"

namespace kelza {

using namespace route_pages;

namespace {

// Makes a route to the team screen that opens on a fixed tab; the id still comes from the path.
Route teamTab(const QString &path, const QString &tab)
{
    // The tab is captured by copy because the lambda outlives this call's reference parameter.
    return withArguments(path, QStringLiteral("TeamDetailScreen"), [tab](const RouterState &state) {
        return QVariantMap{{QStringLiteral("teamId"), idParameter(state, QStringLiteral("id"))},
                           {QStringLiteral("initialTab"), tab}};
    });
}

} // namespace

const QList<Route> &peopleRoutes()
{
    static const QList<Route> routes{
        constant(QStringLiteral("/teams"), QStringLiteral("TeamsListScreen")),
        withArguments(QStringLiteral("/my-team"), QStringLiteral("MyTeamScreen"),
                      [](const RouterState &) {
                          return QVariantMap{{QStringLiteral("initialTab"), QStringLiteral("dashboard")}};
                      }),
        teamTab(QStringLiteral("/teams/:id/members"), QStringLiteral("members")),
        teamTab(QStringLiteral("/teams/:id/add-member"), QStringLiteral("add")),
        teamTab(QStringLiteral("/teams/:id/performances"), QStringLiteral("performances")),
        constant(QStringLiteral("/users"), QStringLiteral("UsersDirectoryScreen")),
        withArguments(QStringLiteral("/users/:id"), QStringLiteral("PlayerProfileScreen"),
                      [](const RouterState &state) {
                          return QVariantMap{{QStringLiteral("userId"), idParameter(state, QStringLiteral("id"))}};
                      }),
        withArguments(QStringLiteral("/users/:id/career"), QStringLiteral("CareerScreen"),
                      [](const RouterState &state) {
                          return QVariantMap{{QStringLiteral("userId"), idParameter(state, QStringLiteral("id"))}};
                      }),
        withArguments(QStringLiteral("/career"), QStringLiteral("CareerScreen"),
                      [](const RouterState &) {
                          // The key is kept with an invalid QVariant, so the map has the same
                          // shape as for "/users/:id/career" but names no user.
                          return QVariantMap{{QStringLiteral("userId"), QVariant()}};
                      }),
        constant(QStringLiteral("/card"), QStringLiteral("MembershipCardScreen")),
        constant(QStringLiteral("/plans"), QStringLiteral("PlansScreen")),
    };
    return routes;
}

} // namespace kelza
