#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/not_found_page.h"
#include "router/app_router.h"
#include "router/placeholder_page.h"
#include "router/routes_activity.h"
#include "router/routes_competition.h"
#include "router/routes_people.h"
#include "router/shell_frame.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kelza;

namespace {

struct Outcome
{
    bool done = false;
    std::any value;
};

QCoro::Task<> collect(QCoro::Task<std::any> task, std::shared_ptr<Outcome> outcome)
{
    outcome->value = co_await std::move(task);
    outcome->done = true;
}

std::shared_ptr<Outcome> track(QCoro::Task<std::any> task)
{
    auto outcome = std::make_shared<Outcome>();
    collect(std::move(task), outcome);
    return outcome;
}

class RefreshSource : public Listenable
{
public:
    using Listenable::notifyListeners;
};

} // namespace

class TestAppRouter : public QObject
{
    Q_OBJECT

private:
    SignInStatus m_status = SignInStatus::signedIn;
    RefreshSource m_refresh;
    ProviderContainer m_container;
    std::unique_ptr<Router> m_router;

    void start(SignInStatus status)
    {
        m_status = status;
        m_router = std::make_unique<Router>(appRouterConfig(
            m_container, [this] { return m_status; }, &m_refresh));
    }

    void changeStatus(SignInStatus status)
    {
        m_status = status;
        m_refresh.notifyListeners();
    }

    template<typename W>
    W *visible() const
    {
        QWidget *view = m_router->view();
        for (W *widget : view->findChildren<W *>()) {
            if (widget->isVisibleTo(view))
                return widget;
        }
        return nullptr;
    }

    // The name of the screen shown: a placeholder's, or one of the sign-in pages.
    QString screen() const
    {
        if (const PlaceholderPage *page = visible<PlaceholderPage>())
            return page->screen();
        if (visible<LoginScreen>())
            return QStringLiteral("LoginScreen");
        if (visible<RegisterScreen>())
            return QStringLiteral("RegisterScreen");
        if (visible<ForgotPasswordScreen>())
            return QStringLiteral("ForgotPasswordScreen");
        return {};
    }

    QVariantMap arguments() const
    {
        const PlaceholderPage *page = visible<PlaceholderPage>();
        return page ? page->arguments() : QVariantMap();
    }

    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void cleanup()
    {
        m_router.reset();
        flushDeletions();
    }

    void listSizes()
    {
        QCOMPARE(mainRoutes().size(), 38);
        QCOMPARE(peopleRoutes().size(), 11);
        QCOMPARE(competitionRoutes().size(), 4);
        QCOMPARE(activityRoutes().size(), 5);
    }

    // One location per route, in declaration order: the page it opens and its arguments.
    void routeTable_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("finalLocation");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariantMap>("arguments");
        const QVariant none;
        const auto id = [](qint64 value) { return QVariant::fromValue(value); };
        const auto row = [](const char *location, const char *screen, QVariantMap arguments = {}) {
            QTest::newRow(location) << location << location << screen << arguments;
        };
        row("/", "NewsFeedScreen");
        row("/competitions", "CompetitionsListScreen");
        row("/matches", "MatchesListScreen");
        row("/more", "MoreMenuScreen");
        row("/profile", "ProfileScreen");
        row("/teams/create", "CreateTeamScreen");
        row("/teams/12", "TeamDetailScreen", {{"teamId", id(12)}, {"initialTab", "dashboard"}});
        row("/competitions/create", "CreateCompetitionScreen");
        row("/competitions/4", "CompetitionDetailScreen", {{"competitionId", id(4)}});
        row("/competitions/4/teams/9/selection", "CompetitionSelectionScreen",
            {{"competitionId", id(4)}, {"teamId", id(9)}});
        row("/fields", "FieldsListScreen");
        row("/fields/create", "CreateFieldScreen");
        row("/matches/create", "ScheduleMatchScreen", {{"competitionId", none}, {"friendly", false}});
        row("/matches/friendly", "ScheduleMatchScreen", {{"friendly", true}});
        row("/matches/5", "MatchDetailScreen", {{"matchId", id(5)}});
        row("/matches/5/edit", "ScheduleMatchScreen", {{"friendly", false}});
        row("/matches/5/live", "MatchLiveConsoleScreen", {{"matchId", id(5)}});
        row("/activities", "ActivitiesListScreen");
        row("/activities/8", "ActivityDetailScreen", {{"activityId", id(8)}});
        row("/news/compose", "ComposeNewsScreen");
        row("/news/3", "NewsDetailScreen", {{"newsId", id(3)}});
        row("/messaging", "ConversationsListScreen");
        row("/messaging/private/7", "ChatScreen", {{"userId", id(7)}, {"conversationId", none}});
        row("/messaging/groups/create", "CreateConversationScreen");
        row("/messaging/groups/3", "ChatScreen", {{"conversationId", id(3)}, {"userId", none}});
        row("/notifications", "NotificationsListScreen");
        row("/settings", "SettingsScreen");
        row("/calendar", "CalendarScreen");
        row("/admin", "AdminDashboardScreen");
        row("/admin/users", "AdminUsersScreen");
        row("/admin/teams", "AdminTeamsScreen");
        row("/admin/competitions", "AdminCompetitionsScreen");
        row("/admin/fields", "AdminFieldsScreen");
        QTest::newRow("/admin/moderation") << "/admin/moderation"
                                           << "/admin/teams"
                                           << "AdminTeamsScreen" << QVariantMap{};
        row("/admin/plans", "AdminPlansScreen");
        row("/admin/plans/new", "AdminPlanFormScreen");
        row("/admin/plans/2/edit", "AdminPlanFormScreen", {{"planId", id(2)}});
        row("/admin/manage/terrains/5", "AdminManageScreen", {{"entity", "terrains"}, {"id", id(5)}});
        QTest::newRow("/admin/manage/foo/5") << "/admin/manage/foo/5"
                                             << "/admin"
                                             << "AdminDashboardScreen" << QVariantMap{};
        QTest::newRow("/admin/manage/Equipes/5") << "/admin/manage/Equipes/5"
                                                 << "/admin"
                                                 << "AdminDashboardScreen" << QVariantMap{};
        // peopleRoutes
        row("/teams", "TeamsListScreen");
        row("/my-team", "MyTeamScreen", {{"initialTab", "dashboard"}});
        row("/teams/12/members", "TeamDetailScreen", {{"teamId", id(12)}, {"initialTab", "members"}});
        row("/teams/12/add-member", "TeamDetailScreen", {{"teamId", id(12)}, {"initialTab", "add"}});
        row("/teams/12/performances", "TeamDetailScreen", {{"teamId", id(12)}, {"initialTab", "performances"}});
        row("/users", "UsersDirectoryScreen");
        row("/users/7", "PlayerProfileScreen", {{"userId", id(7)}});
        row("/users/7/career", "CareerScreen", {{"userId", id(7)}});
        row("/career", "CareerScreen", {{"userId", none}});
        row("/card", "MembershipCardScreen");
        row("/plans", "PlansScreen");
        // competitionRoutes
        row("/rankings", "RankingsScreen");
        row("/propositions", "PropositionsScreen");
        row("/matches/5/media", "MatchMediaScreen", {{"matchId", id(5)}});
        row("/competitions/4/resources/teams", "CompetitionResourcesScreen",
            {{"competitionId", id(4)}, {"resourceType", "teams"}});
        // activityRoutes
        row("/messaging/directory", "GroupDirectoryScreen");
        row("/messaging/groups/3/details", "GroupDetailScreen", {{"conversationId", id(3)}});
        row("/messaging/groups/3/edit", "CreateConversationScreen");
        row("/settings/password", "ChangePasswordScreen");
        row("/settings/contact/email", "ContactChangeScreen", {{"contactType", "email"}});
        row("/settings/contact/EMAIL", "ContactChangeScreen", {{"contactType", "telephone"}});
        row("/settings/contact/telephone", "ContactChangeScreen", {{"contactType", "telephone"}});
    }

    void routeTable()
    {
        QFETCH(QString, location);
        QFETCH(QString, finalLocation);
        QFETCH(QString, screen);
        QFETCH(QVariantMap, arguments);
        start(SignInStatus::signedIn);
        m_router->go(location);
        QCOMPARE(m_router->location(), finalLocation);
        QCOMPARE(this->screen(), screen);
        QCOMPARE(this->arguments(), arguments);
        QVERIFY(visible<ShellFrame>());
        QCOMPARE(visible<ShellFrame>()->location(), finalLocation);
    }

    void signInPagesStandOutsideTheShell_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::newRow("login") << "/login"
                               << "LoginScreen";
        QTest::newRow("register") << "/register"
                                  << "RegisterScreen";
        QTest::newRow("forgot password") << "/forgot-password"
                                         << "ForgotPasswordScreen";
        QTest::newRow("login with query") << "/login?from=%2Fteams"
                                          << "LoginScreen";
    }

    void signInPagesStandOutsideTheShell()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        start(SignInStatus::signedOut);
        m_router->go(location);
        QCOMPARE(m_router->location(), location);
        QCOMPARE(this->screen(), screen);
        QVERIFY(!m_router->view()->findChild<ShellFrame *>());
    }

    void visitorGoesToLogin_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("home") << "/";
        QTest::newRow("teams") << "/teams";
        QTest::newRow("unknown path") << "/nowhere";
    }

    void visitorGoesToLogin()
    {
        QFETCH(QString, location);
        start(SignInStatus::signedOut);
        QCOMPARE(m_router->location(), QString("/login")); // the start at "/" too
        m_router->go(location);
        QCOMPARE(m_router->location(), QString("/login"));
        QCOMPARE(screen(), QString("LoginScreen"));
    }

    void signedInUserLeavesSignInPages_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("login") << "/login";
        QTest::newRow("register") << "/register";
        QTest::newRow("forgot password") << "/forgot-password";
    }

    void signedInUserLeavesSignInPages()
    {
        QFETCH(QString, location);
        start(SignInStatus::signedIn);
        m_router->go(location);
        QCOMPARE(m_router->location(), QString("/"));
        QCOMPARE(screen(), QString("NewsFeedScreen"));
    }

    void unknownStateRedirectsNothingUntilKnown()
    {
        start(SignInStatus::unknown);
        QCOMPARE(screen(), QString("NewsFeedScreen"));
        m_router->go("/teams");
        QCOMPARE(screen(), QString("TeamsListScreen"));
        m_router->push("/teams/3");
        QPointer<ShellFrame> shell = visible<ShellFrame>();
        QPointer<PlaceholderPage> page = visible<PlaceholderPage>();
        QVERIFY(shell && page);

        changeStatus(SignInStatus::signedOut);
        QCOMPARE(m_router->location(), QString("/login"));
        QCOMPARE(screen(), QString("LoginScreen"));
        QVERIFY(!shell->isVisibleTo(m_router->view()));
        flushDeletions();
        QVERIFY(!shell);
        QVERIFY(!page);

        changeStatus(SignInStatus::signedIn);
        QCOMPARE(m_router->location(), QString("/"));
        QCOMPARE(screen(), QString("NewsFeedScreen"));
    }

    void unknownStateOpensSignInPages()
    {
        start(SignInStatus::unknown);
        m_router->go("/login");
        QCOMPARE(screen(), QString("LoginScreen"));
        changeStatus(SignInStatus::unknown);
        QCOMPARE(screen(), QString("LoginScreen"));
        changeStatus(SignInStatus::signedIn);
        QCOMPARE(m_router->location(), QString("/"));
    }

    void signInStateChangeKeepsASignedInUserInPlace()
    {
        start(SignInStatus::unknown);
        m_router->go("/teams");
        QPointer<ShellFrame> shell = visible<ShellFrame>();
        changeStatus(SignInStatus::signedIn);
        flushDeletions();
        QCOMPARE(m_router->location(), QString("/teams"));
        QVERIFY(shell);
    }

    void matchCreationPreselectsOnlyAnInteger_data()
    {
        QTest::addColumn<std::any>("passed");
        QTest::addColumn<QVariant>("competitionId");
        QTest::newRow("int") << std::any(12) << QVariant::fromValue(qint64(12));
        QTest::newRow("qint64") << std::any(qint64(12)) << QVariant::fromValue(qint64(12));
        QTest::newRow("text") << std::any(QString("12")) << QVariant();
        QTest::newRow("nothing") << std::any() << QVariant();
    }

    void matchCreationPreselectsOnlyAnInteger()
    {
        QFETCH(std::any, passed);
        QFETCH(QVariant, competitionId);
        start(SignInStatus::signedIn);
        m_router->push("/matches/create", passed);
        QCOMPARE(screen(), QString("ScheduleMatchScreen"));
        QCOMPARE(arguments().value("competitionId"), competitionId);
    }

    void passedRecordReachesItsPage()
    {
        start(SignInStatus::signedIn);
        m_router->push("/matches/5/edit", QString("match record"));
        const std::any passed = visible<PlaceholderPage>()->passedObject();
        QCOMPARE(std::any_cast<QString>(passed), QString("match record"));
    }

    void unreachableLocationsShowNotFound_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("no route") << "/nowhere";
        QTest::newRow("id is no integer") << "/teams/abc";
        QTest::newRow("second id is no integer") << "/competitions/4/teams/x/selection";
        QTest::newRow("field id is no integer") << "/admin/manage/terrains/cinq";
    }

    void unreachableLocationsShowNotFound()
    {
        QFETCH(QString, location);
        start(SignInStatus::signedIn);
        m_router->go(location);
        const NotFoundPage *page = visible<NotFoundPage>();
        QVERIFY(page);
        QCOMPARE(page->findChild<QLabel *>("errorText")->text(), "no routes for location: " + location);

        QTest::mouseClick(page->findChild<QPushButton *>(), Qt::LeftButton);
        QCOMPARE(m_router->location(), QString("/"));
        QCOMPARE(screen(), QString("NewsFeedScreen"));
    }

    void pushResolvesWithThePoppedValue()
    {
        start(SignInStatus::signedIn);
        m_router->go("/teams");
        const auto outcome = track(m_router->push("/teams/create"));
        QCOMPARE(screen(), QString("CreateTeamScreen"));
        m_router->pop(qint64(31));
        QVERIFY(outcome->done);
        QCOMPARE(std::any_cast<qint64>(outcome->value), qint64(31));
        QCOMPARE(screen(), QString("TeamsListScreen"));
    }

    void pushResolvesWithNothingWhenTornDown()
    {
        start(SignInStatus::signedIn);
        const auto outcome = track(m_router->push("/teams/5"));
        m_router->go("/matches");
        QVERIFY(outcome->done);
        QVERIFY(!outcome->value.has_value());
        QCOMPARE(screen(), QString("MatchesListScreen"));
    }
};

QTEST_MAIN(TestAppRouter)
#include "tst_app_router.moc"
