#include "router/app_router.h"

#include "features/admin/data/models/admin_entity.h"
#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "platform/providers/provider_container.h"
#include "router/app_shell_route.h"
#include "router/route_pages.h"
#include "router/routes_activity.h"
#include "router/routes_competition.h"
#include "router/routes_people.h"
#include "router/shell_frame.h"

namespace kelza {

using namespace route_pages;

namespace {

QVariantMap idAs(const QString &name, const RouterState &state)
{
    return {{name, idParameter(state, QStringLiteral("id"))}};
}

auto idArgument(const QString &name)
{
    return [name](const RouterState &state) { return idAs(name, state); };
}

Route adminManage()
{
    Route route = withArguments(
        QStringLiteral("/admin/manage/:table/:id"), QStringLiteral("AdminManageScreen"), [](const RouterState &state) {
            const AdminEntity entity = *AdminEntity::fromKey(state.parameter(QStringLiteral("table")));
            return QVariantMap{{QStringLiteral("entity"), entity.key()},
                               {QStringLiteral("id"), idParameter(state, QStringLiteral("id"))}};
        });
    route.redirect = [](const RouterState &state) -> std::optional<QString> {
        if (!AdminEntity::fromKey(state.parameter(QStringLiteral("table"))))
            return QStringLiteral("/admin");
        return std::nullopt;
    };
    return route;
}

ShellRoute shellRoute()
{
    ShellRoute shell;
    shell.builder = [](const RouterState &state, QWidget *navigator) { return new ShellFrame(state.path, navigator); };
    shell.update = [](QWidget *frame, const RouterState &state) {
        static_cast<ShellFrame *>(frame)->setLocation(state.path);
    };
    shell.routes = mainRoutes() + peopleRoutes() + competitionRoutes() + activityRoutes();
    return shell;
}

} // namespace

QList<Route> mainRoutes()
{
    const QString schedule = QStringLiteral("ScheduleMatchScreen");
    return {
        constant(QStringLiteral("/"), QStringLiteral("NewsFeedScreen")),
        constant(QStringLiteral("/competitions"), QStringLiteral("CompetitionsListScreen")),
        constant(QStringLiteral("/matches"), QStringLiteral("MatchesListScreen")),
        constant(QStringLiteral("/more"), QStringLiteral("MoreMenuScreen")),
        constant(QStringLiteral("/profile"), QStringLiteral("ProfileScreen")),
        constant(QStringLiteral("/teams/create"), QStringLiteral("CreateTeamScreen")),
        withArguments(QStringLiteral("/teams/:id"), QStringLiteral("TeamDetailScreen"),
                      [](const RouterState &state) {
                          QVariantMap arguments = idAs(QStringLiteral("teamId"), state);
                          arguments.insert(QStringLiteral("initialTab"), QStringLiteral("dashboard"));
                          return arguments;
                      }),
        withPassedObject(QStringLiteral("/competitions/create"), QStringLiteral("CreateCompetitionScreen")),
        withArguments(QStringLiteral("/competitions/:id"), QStringLiteral("CompetitionDetailScreen"),
                      idArgument(QStringLiteral("competitionId"))),
        withArguments(QStringLiteral("/competitions/:id/teams/:teamId/selection"),
                      QStringLiteral("CompetitionSelectionScreen"),
                      [](const RouterState &state) {
                          QVariantMap arguments = idAs(QStringLiteral("competitionId"), state);
                          arguments.insert(QStringLiteral("teamId"), idParameter(state, QStringLiteral("teamId")));
                          return arguments;
                      }),
        constant(QStringLiteral("/fields"), QStringLiteral("FieldsListScreen")),
        withPassedObject(QStringLiteral("/fields/create"), QStringLiteral("CreateFieldScreen")),
        withArguments(QStringLiteral("/matches/create"), schedule,
                      [](const RouterState &state) {
                          return QVariantMap{{QStringLiteral("competitionId"), passedInteger(state)},
                                             {QStringLiteral("friendly"), false}};
                      }),
        withArguments(QStringLiteral("/matches/friendly"), schedule,
                      [](const RouterState &) {
                          return QVariantMap{{QStringLiteral("friendly"), true}};
                      }),
        withArguments(QStringLiteral("/matches/:id"), QStringLiteral("MatchDetailScreen"),
                      idArgument(QStringLiteral("matchId"))),
        // The match to edit comes with the navigation; the :id segment is not read.
        withPassedObject(QStringLiteral("/matches/:id/edit"), schedule,
                         [](const RouterState &) {
                             return QVariantMap{{QStringLiteral("friendly"), false}};
                         }),
        withArguments(QStringLiteral("/matches/:id/live"), QStringLiteral("MatchLiveConsoleScreen"),
                      idArgument(QStringLiteral("matchId"))),
        constant(QStringLiteral("/activities"), QStringLiteral("ActivitiesListScreen")),
        withArguments(QStringLiteral("/activities/:id"), QStringLiteral("ActivityDetailScreen"),
                      idArgument(QStringLiteral("activityId"))),
        withPassedObject(QStringLiteral("/news/compose"), QStringLiteral("ComposeNewsScreen")),
        withArguments(QStringLiteral("/news/:id"), QStringLiteral("NewsDetailScreen"),
                      idArgument(QStringLiteral("newsId"))),
        constant(QStringLiteral("/messaging"), QStringLiteral("ConversationsListScreen")),
        withPassedObject(QStringLiteral("/messaging/private/:userId"), QStringLiteral("ChatScreen"),
                         [](const RouterState &state) {
                             return QVariantMap{
                                 {QStringLiteral("userId"), idParameter(state, QStringLiteral("userId"))},
                                 {QStringLiteral("conversationId"), QVariant()}};
                         }),
        constant(QStringLiteral("/messaging/groups/create"), QStringLiteral("CreateConversationScreen")),
        withArguments(QStringLiteral("/messaging/groups/:id"), QStringLiteral("ChatScreen"),
                      [](const RouterState &state) {
                          QVariantMap arguments = idAs(QStringLiteral("conversationId"), state);
                          arguments.insert(QStringLiteral("userId"), QVariant());
                          return arguments;
                      }),
        constant(QStringLiteral("/notifications"), QStringLiteral("NotificationsListScreen")),
        constant(QStringLiteral("/settings"), QStringLiteral("SettingsScreen")),
        constant(QStringLiteral("/calendar"), QStringLiteral("CalendarScreen")),
        constant(QStringLiteral("/admin"), QStringLiteral("AdminDashboardScreen")),
        constant(QStringLiteral("/admin/users"), QStringLiteral("AdminUsersScreen")),
        constant(QStringLiteral("/admin/teams"), QStringLiteral("AdminTeamsScreen")),
        constant(QStringLiteral("/admin/competitions"), QStringLiteral("AdminCompetitionsScreen")),
        constant(QStringLiteral("/admin/fields"), QStringLiteral("AdminFieldsScreen")),
        Route{QStringLiteral("/admin/moderation"),
              {},
              [](const RouterState &) { return std::optional<QString>(QStringLiteral("/admin/teams")); }},
        constant(QStringLiteral("/admin/plans"), QStringLiteral("AdminPlansScreen")),
        constant(QStringLiteral("/admin/plans/new"), QStringLiteral("AdminPlanFormScreen")),
        withPassedObject(QStringLiteral("/admin/plans/:id/edit"), QStringLiteral("AdminPlanFormScreen"),
                         idArgument(QStringLiteral("planId"))),
        adminManage(),
    };
}

RouterConfig appRouterConfig(ProviderContainer &container, std::function<SignInStatus()> signInStatus,
                             Listenable *refresh)
{
    RouterConfig config;
    config.routes = {
        Route{QStringLiteral("/login"), [&container](const RouterState &) { return new LoginScreen(container); }, {}},
        Route{QStringLiteral("/register"),
              [&container](const RouterState &) { return new RegisterScreen(container); },
              {}},
        Route{QStringLiteral("/forgot-password"),
              [&container](const RouterState &) { return new ForgotPasswordScreen(container); },
              {}},
        shellRoute(),
    };
    config.redirect = [signInStatus](const RouterState &state) { return signInRedirect(signInStatus(), state); };
    config.refreshListenable = refresh;
    return config;
}

SignInStatus signInStatusOf(const AuthStatePtr &state)
{
    if (isAuthUnknown(state))
        return SignInStatus::unknown;
    return signedInUser(state) ? SignInStatus::signedIn : SignInStatus::signedOut;
}

std::shared_ptr<Router> makeAppRouter(Ref &ref)
{
    const std::shared_ptr<RouterRefreshSignal> refresh = ref.watch(routerRefreshProvider);
    ProviderContainer &container = ref.container();
    RouterConfig config = appRouterConfig(
        container, [&container] { return signInStatusOf(container.read(authNotifierProvider)); }, refresh.get());
    useAppShell(config, container);
    return std::make_shared<Router>(std::move(config));
}

} // namespace kelza
