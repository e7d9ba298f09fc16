#include "../features/home/presentation/shell_fixture.h"

#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "features/competitions/presentation/competitions_list_screen.h"
#include "features/competitions/presentation/create_competition_screen.h"
#include "features/home/presentation/widgets/menu_tile.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/players/presentation/career_screen.h"
#include "features/players/presentation/membership_card_screen.h"
#include "features/players/presentation/player_profile_screen.h"
#include "features/players/presentation/users_directory_screen.h"
#include "features/profile_settings/presentation/change_password_screen.h"
#include "features/profile_settings/presentation/contact_change_screen.h"
#include "features/profile_settings/presentation/profile_screen.h"
#include "features/profile_settings/presentation/settings_screen.h"
#include "features/teams/presentation/create_team_screen.h"
#include "features/teams/presentation/my_team_screen.h"
#include "features/teams/presentation/team_detail/team_detail_screen.h"
#include "features/teams/presentation/teams_list_screen.h"
#include "platform/routing/back_button.h"
#include "platform/routing/not_found_page.h"
#include "platform/ui/navigation_item.h"
#include "platform/ui/text_field.h"
#include "router/app_router.h"
#include "router/route_lists.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace kelza;
using kelza::test::Session;
using kelza::test::ShellFixture;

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

// The screens built so far, checked by type; the others are checked by path.
enum class Built {
    none,
    login,
    signUp,
    recovery,
    moreMenu,
    usersDirectory,
    playerProfile,
    teamsList,
    createTeam,
    myTeam,
    profile,
    settings,
    password,
    emailChange,
    telephoneChange,
    teamDetail,
    career,
    card,
    competitionsList,
    createCompetition
};

// One location per route, in declaration order: the route's template, where the location
// ends, the screen when it is built, and the arguments a screen not built yet receives.
struct Row
{
    const char *location;
    const char *pathTemplate;
    const char *finalLocation;
    Built built;
    QVariantMap arguments;
};

QList<Row> tableRows()
{
    const QVariant none;
    const auto id = [](qint64 value) { return QVariant::fromValue(value); };
    return {
        {"/login", "/login", "/login", Built::login, {}},
        {"/register", "/register", "/register", Built::signUp, {}},
        {"/forgot-password", "/forgot-password", "/forgot-password", Built::recovery, {}},
        // The main list.
        {"/", "/", "/", Built::none, {}},
        {"/competitions", "/competitions", "/competitions", Built::competitionsList, {}},
        {"/matches", "/matches", "/matches", Built::none, {}},
        {"/more", "/more", "/more", Built::moreMenu, {}},
        {"/profile", "/profile", "/profile", Built::profile, {}},
        {"/teams/create", "/teams/create", "/teams/create", Built::createTeam, {}},
        {"/teams/12", "/teams/:id", "/teams/12", Built::teamDetail, {}},
        {"/competitions/create", "/competitions/create", "/competitions/create", Built::createCompetition, {}},
        {"/competitions/4", "/competitions/:id", "/competitions/4", Built::none, {{"competitionId", id(4)}}},
        {"/competitions/4/teams/9/selection",
         "/competitions/:id/teams/:teamId/selection",
         "/competitions/4/teams/9/selection",
         Built::none,
         {{"competitionId", id(4)}, {"teamId", id(9)}}},
        {"/fields", "/fields", "/fields", Built::none, {}},
        {"/fields/create", "/fields/create", "/fields/create", Built::none, {}},
        {"/matches/create",
         "/matches/create",
         "/matches/create",
         Built::none,
         {{"competitionId", none}, {"friendly", false}}},
        {"/matches/friendly", "/matches/friendly", "/matches/friendly", Built::none, {{"friendly", true}}},
        {"/matches/5", "/matches/:id", "/matches/5", Built::none, {{"matchId", id(5)}}},
        {"/matches/5/edit", "/matches/:id/edit", "/matches/5/edit", Built::none, {{"friendly", false}}},
        {"/matches/5/live", "/matches/:id/live", "/matches/5/live", Built::none, {{"matchId", id(5)}}},
        {"/activities", "/activities", "/activities", Built::none, {}},
        {"/activities/8", "/activities/:id", "/activities/8", Built::none, {{"activityId", id(8)}}},
        {"/news/compose", "/news/compose", "/news/compose", Built::none, {}},
        {"/news/3", "/news/:id", "/news/3", Built::none, {{"newsId", id(3)}}},
        {"/messaging", "/messaging", "/messaging", Built::none, {}},
        {"/messaging/private/7",
         "/messaging/private/:userId",
         "/messaging/private/7",
         Built::none,
         {{"userId", id(7)}, {"conversationId", none}}},
        {"/messaging/groups/create", "/messaging/groups/create", "/messaging/groups/create", Built::none, {}},
        {"/messaging/groups/3",
         "/messaging/groups/:id",
         "/messaging/groups/3",
         Built::none,
         {{"conversationId", id(3)}, {"userId", none}}},
        {"/notifications", "/notifications", "/notifications", Built::none, {}},
        {"/settings", "/settings", "/settings", Built::settings, {}},
        {"/calendar", "/calendar", "/calendar", Built::none, {}},
        {"/admin", "/admin", "/admin", Built::none, {}},
        {"/admin/users", "/admin/users", "/admin/users", Built::none, {}},
        {"/admin/teams", "/admin/teams", "/admin/teams", Built::none, {}},
        {"/admin/competitions", "/admin/competitions", "/admin/competitions", Built::none, {}},
        {"/admin/fields", "/admin/fields", "/admin/fields", Built::none, {}},
        {"/admin/moderation", "/admin/moderation", "/admin/teams", Built::none, {}},
        {"/admin/plans", "/admin/plans", "/admin/plans", Built::none, {}},
        {"/admin/plans/new", "/admin/plans/new", "/admin/plans/new", Built::none, {}},
        {"/admin/plans/2/edit", "/admin/plans/:id/edit", "/admin/plans/2/edit", Built::none, {{"planId", id(2)}}},
        {"/admin/manage/terrains/5",
         "/admin/manage/:table/:id",
         "/admin/manage/terrains/5",
         Built::none,
         {{"entity", "terrains"}, {"id", id(5)}}},
        // peopleRoutes
        {"/teams", "/teams", "/teams", Built::teamsList, {}},
        {"/my-team", "/my-team", "/my-team", Built::myTeam, {}},
        {"/teams/12/members", "/teams/:id/members", "/teams/12/members", Built::teamDetail, {}},
        {"/teams/12/add-member", "/teams/:id/add-member", "/teams/12/add-member", Built::teamDetail, {}},
        {"/teams/12/performances", "/teams/:id/performances", "/teams/12/performances", Built::teamDetail, {}},
        {"/users", "/users", "/users", Built::usersDirectory, {}},
        {"/users/7", "/users/:id", "/users/7", Built::playerProfile, {}},
        {"/users/7/career", "/users/:id/career", "/users/7/career", Built::career, {}},
        {"/career", "/career", "/career", Built::career, {}},
        {"/card", "/card", "/card", Built::card, {}},
        {"/plans", "/plans", "/plans", Built::none, {}},
        // competitionRoutes
        {"/rankings", "/rankings", "/rankings", Built::none, {}},
        {"/propositions", "/propositions", "/propositions", Built::none, {}},
        {"/matches/5/media", "/matches/:id/media", "/matches/5/media", Built::none, {{"matchId", id(5)}}},
        {"/competitions/4/resources/teams",
         "/competitions/:id/resources/:type",
         "/competitions/4/resources/teams",
         Built::none,
         {{"competitionId", id(4)}, {"resourceType", "teams"}}},
        // activityRoutes
        {"/messaging/directory", "/messaging/directory", "/messaging/directory", Built::none, {}},
        {"/messaging/groups/3/details",
         "/messaging/groups/:id/details",
         "/messaging/groups/3/details",
         Built::none,
         {{"conversationId", id(3)}}},
        {"/messaging/groups/3/edit", "/messaging/groups/:id/edit", "/messaging/groups/3/edit", Built::none, {}},
        {"/settings/password", "/settings/password", "/settings/password", Built::password, {}},
        {"/settings/contact/email", "/settings/contact/:type", "/settings/contact/email", Built::emailChange, {}},
    };
}

QStringList templatesOf(const QList<ScreenRoute> &routes)
{
    QStringList templates;
    for (const ScreenRoute &route : routes)
        templates.append(route.path);
    return templates;
}

} // namespace

Q_DECLARE_METATYPE(Built)

class TestAppRouter : public QObject
{
    Q_OBJECT

private:
    SignInStatus m_status = SignInStatus::signedIn;
    RefreshSource m_refresh;
    std::unique_ptr<ShellFixture> m_f;

    Router &router() const { return *m_f->router; }

    void start(SignInStatus status)
    {
        m_status = status;
        m_f->router = std::make_unique<Router>(appRouterConfig(
            m_f->container, [this] { return m_status; }, &m_refresh));
        installBackKeys(*m_f->router);
    }

    // Shows the router in a window `width` wide, as the application does.
    void showIn(int width)
    {
        auto *layout = new QVBoxLayout(&m_f->window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router().view());
        m_f->window.resize(width, 720);
        m_f->window.show();
        QApplication::setActiveWindow(&m_f->window);
        QVERIFY(QTest::qWaitForWindowActive(&m_f->window));
    }

    void changeStatus(SignInStatus status)
    {
        m_status = status;
        m_refresh.notifyListeners();
    }

    template<typename W>
    W *visible() const
    {
        QWidget *view = router().view();
        for (W *widget : view->findChildren<W *>()) {
            if (widget->isVisibleTo(view))
                return widget;
        }
        return nullptr;
    }

    // The page the router shows: the current page of the shell's navigator, or a page of
    // its own.
    QWidget *page() const
    {
        auto *root = qobject_cast<QStackedWidget *>(router().view());
        QWidget *current = root->currentWidget();
        auto *shell = qobject_cast<AppShell *>(current);
        if (!shell)
            return current;
        // The shell's navigator: the stacked widget of the shell that no other one holds.
        for (auto *navigator : shell->findChildren<QStackedWidget *>()) {
            bool nested = false;
            for (QWidget *up = navigator->parentWidget(); up && up != shell; up = up->parentWidget())
                nested = nested || qobject_cast<QStackedWidget *>(up);
            if (!nested)
                return navigator->currentWidget();
        }
        return nullptr;
    }

    static bool isBuilt(QWidget *page, Built built)
    {
        switch (built) {
        case Built::login:
            return qobject_cast<LoginScreen *>(page);
        case Built::signUp:
            return qobject_cast<RegisterScreen *>(page);
        case Built::recovery:
            return qobject_cast<ForgotPasswordScreen *>(page);
        case Built::moreMenu:
            return qobject_cast<MoreMenuScreen *>(page);
        case Built::playerProfile:
            return qobject_cast<PlayerProfileScreen *>(page);
        case Built::usersDirectory:
            return qobject_cast<UsersDirectoryScreen *>(page);
        case Built::teamsList:
            return qobject_cast<TeamsListScreen *>(page);
        case Built::createTeam:
            return qobject_cast<CreateTeamScreen *>(page);
        case Built::myTeam:
            return qobject_cast<MyTeamScreen *>(page);
        case Built::profile:
            return qobject_cast<ProfileScreen *>(page);
        case Built::settings:
            return qobject_cast<SettingsScreen *>(page);
        case Built::password:
            return qobject_cast<ChangePasswordScreen *>(page);
        case Built::emailChange:
        case Built::telephoneChange: {
            const auto *contact = qobject_cast<ContactChangeScreen *>(page);
            return contact && contact->isEmail() == (built == Built::emailChange);
        }
        case Built::teamDetail:
            return qobject_cast<TeamDetailScreen *>(page);
        case Built::career:
            return qobject_cast<CareerScreen *>(page);
        case Built::card:
            return qobject_cast<MembershipCardScreen *>(page);
        case Built::competitionsList:
            return qobject_cast<CompetitionsListScreen *>(page);
        case Built::createCompetition:
            return qobject_cast<CreateCompetitionScreen *>(page);
        case Built::none:
            return false;
        }
        return false;
    }

    QVariantMap routeArguments() const { return page()->property("routeArguments").toMap(); }

    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        test::useAppTheme();
    }

    void init()
    {
        m_f = std::make_unique<ShellFixture>(Session::member);
        // The shells built here are torn down at once: no unread count is fetched meanwhile.
        m_f->container.overrideWith(unreadNotificationsCountProvider, 0);
        // The stored sign-in is confirmed before the test: no request is left waiting at its end.
        QTRY_VERIFY(m_f->status() != SignInStatus::unknown);
    }

    void cleanup()
    {
        m_f.reset();
        flushDeletions();
    }

    // The lists hold the 61 routes in the table's order, and every route a feature declares
    // is in one of them.
    void listsFollowTheTable()
    {
        QCOMPARE(signInRoutes().size(), 3);
        QCOMPARE(mainRoutes().size(), 38);
        QCOMPARE(peopleRoutes().size(), 11);
        QCOMPARE(competitionRoutes().size(), 4);
        QCOMPARE(activityRoutes().size(), 5);
        QStringList expected;
        for (const Row &row : tableRows())
            expected.append(QString::fromUtf8(row.pathTemplate));
        const QStringList assembled =
            templatesOf(signInRoutes() + mainRoutes() + peopleRoutes() + competitionRoutes() + activityRoutes());
        QCOMPARE(assembled, expected);
        QStringList declared = declaredRoutePaths();
        declared.sort();
        expected.sort();
        QCOMPARE(declared, expected);
    }

    void routeTable_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("finalLocation");
        QTest::addColumn<Built>("built");
        QTest::addColumn<QVariantMap>("arguments");
        for (const Row &row : tableRows())
            QTest::newRow(row.location) << QString::fromUtf8(row.location) << QString::fromUtf8(row.finalLocation)
                                        << row.built << row.arguments;
        // Redirects and arguments that depend on the path's text.
        QTest::newRow("/admin/manage/foo/5") << "/admin/manage/foo/5"
                                             << "/admin" << Built::none << QVariantMap{};
        QTest::newRow("/admin/manage/Equipes/5") << "/admin/manage/Equipes/5"
                                                 << "/admin" << Built::none << QVariantMap{};
        QTest::newRow("/settings/contact/EMAIL")
            << "/settings/contact/EMAIL"
            << "/settings/contact/EMAIL" << Built::telephoneChange << QVariantMap{};
        QTest::newRow("/settings/contact/telephone")
            << "/settings/contact/telephone"
            << "/settings/contact/telephone" << Built::telephoneChange << QVariantMap{};
    }

    void routeTable()
    {
        QFETCH(QString, location);
        QFETCH(QString, finalLocation);
        QFETCH(Built, built);
        QFETCH(QVariantMap, arguments);
        const bool signInPage = built == Built::login || built == Built::signUp || built == Built::recovery;
        start(signInPage ? SignInStatus::signedOut : SignInStatus::signedIn);
        router().go(location);
        QCOMPARE(router().location(), finalLocation);
        QCOMPARE(router().state().path, finalLocation);
        QVERIFY(!visible<NotFoundPage>());
        if (built != Built::none)
            QVERIFY2(isBuilt(page(), built), qPrintable(page()->metaObject()->className()));
        else
            QCOMPARE(routeArguments(), arguments);
        // The sign-in pages stand outside the shell; every other page inside it.
        QCOMPARE(visible<AppShell>() != nullptr, !signInPage);
        if (!signInPage)
            QCOMPARE(visible<AppShell>()->location(), finalLocation);
    }

    void signInPagesIgnoreTheQueryString()
    {
        start(SignInStatus::signedOut);
        router().go("/login?from=%2Fteams");
        QCOMPARE(router().location(), QString("/login?from=%2Fteams"));
        QVERIFY(qobject_cast<LoginScreen *>(page()));
        QVERIFY(!visible<AppShell>());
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
        QCOMPARE(router().location(), QString("/login")); // the start at "/" too
        router().go(location);
        QCOMPARE(router().location(), QString("/login"));
        QVERIFY(qobject_cast<LoginScreen *>(page()));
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
        router().go(location);
        QCOMPARE(router().location(), QString("/"));
        QVERIFY(visible<AppShell>());
    }

    void unknownStateRedirectsNothingUntilKnown()
    {
        start(SignInStatus::unknown);
        QCOMPARE(router().location(), QString("/"));
        router().go("/teams");
        QCOMPARE(router().location(), QString("/teams"));
        Navigation(m_f->container).open("/teams/3");
        QCOMPARE(router().location(), QString("/teams/3"));
        QPointer<AppShell> shell = visible<AppShell>();
        QPointer<QWidget> teamPage = page();
        QVERIFY(shell && teamPage);

        changeStatus(SignInStatus::signedOut);
        QCOMPARE(router().location(), QString("/login"));
        QVERIFY(qobject_cast<LoginScreen *>(page()));
        QVERIFY(!shell->isVisibleTo(router().view()));
        flushDeletions();
        QVERIFY(!shell);
        QVERIFY(!teamPage);

        changeStatus(SignInStatus::signedIn);
        QCOMPARE(router().location(), QString("/"));
        QVERIFY(visible<AppShell>());
    }

    void unknownStateOpensSignInPages()
    {
        start(SignInStatus::unknown);
        router().go("/login");
        QVERIFY(qobject_cast<LoginScreen *>(page()));
        changeStatus(SignInStatus::unknown);
        QVERIFY(qobject_cast<LoginScreen *>(page()));
        changeStatus(SignInStatus::signedIn);
        QCOMPARE(router().location(), QString("/"));
    }

    void signInStateChangeKeepsASignedInUserInPlace()
    {
        start(SignInStatus::unknown);
        router().go("/teams");
        QPointer<AppShell> shell = visible<AppShell>();
        changeStatus(SignInStatus::signedIn);
        flushDeletions();
        QCOMPARE(router().location(), QString("/teams"));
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
        Navigation(m_f->container).open("/matches/create", passed);
        QCOMPARE(router().state().path, QString("/matches/create"));
        QCOMPARE(routeArguments().value("competitionId"), competitionId);
    }

    void passedRecordReachesItsPage()
    {
        start(SignInStatus::signedIn);
        Navigation(m_f->container).open("/matches/5/edit", QString("match record"));
        QCOMPARE(std::any_cast<QString>(router().state().extra), QString("match record"));
    }

    // The competition form edits a competition passed along, and creates with anything else.
    void competitionFormEditsOnlyAPassedCompetition()
    {
        start(SignInStatus::signedIn);
        Competition competition;
        competition.id = 12;
        competition.nom = QString("Coupe");
        Navigation(m_f->container).open("/competitions/create", competition);
        const auto *edit = qobject_cast<CreateCompetitionScreen *>(page());
        QVERIFY(edit && edit->isEditing());
        QCOMPARE(edit->nameField()->text(), QString("Coupe"));
        Navigation(m_f->container).open("/competitions/create", QString("Coupe"));
        const auto *creation = qobject_cast<CreateCompetitionScreen *>(page());
        QVERIFY(creation && !creation->isEditing());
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
        router().go(location);
        const NotFoundPage *notFound = visible<NotFoundPage>();
        QVERIFY(notFound);
        QCOMPARE(notFound->findChild<QLabel *>("errorText")->text(), "no routes for location: " + location);

        QTest::mouseClick(notFound->findChild<QPushButton *>(), Qt::LeftButton);
        QCOMPARE(router().location(), QString("/"));
        QVERIFY(visible<AppShell>());
    }

    void pushResolvesWithThePoppedValue()
    {
        start(SignInStatus::signedIn);
        router().go("/teams");
        const auto outcome = track(Navigation(m_f->container).push("/teams/create"));
        QCOMPARE(router().location(), QString("/teams/create"));
        router().pop(qint64(31));
        QVERIFY(outcome->done);
        QCOMPARE(std::any_cast<qint64>(outcome->value), qint64(31));
        QCOMPARE(router().location(), QString("/teams"));
    }

    void pushResolvesWithNothingWhenTornDown()
    {
        start(SignInStatus::signedIn);
        const auto outcome = track(Navigation(m_f->container).push("/teams/5"));
        router().go("/matches");
        QVERIFY(outcome->done);
        QVERIFY(!outcome->value.has_value());
        QCOMPARE(router().location(), QString("/matches"));
    }

    // A page opened above another shows its back button; the first page shows none.
    void backButtonShowsWhenThereIsAPageBelow()
    {
        start(SignInStatus::signedIn);
        showIn(1200);
        router().go("/teams");
        QVERIFY(!page()->findChild<BackButton *>()->isVisible());
        Navigation(m_f->container).open("/teams/5");
        auto *back = page()->findChild<BackButton *>();
        QVERIFY(back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(router().location(), QString("/teams"));
    }

    // Under 700 the pages opened from "Plus" have no bar: their back button, Escape and
    // Alt+Left return to the menu.
    void narrowWindowReturnsToTheMoreMenu_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Alt+Left") << "alt-left";
        QTest::newRow("back button") << "button";
    }

    void narrowWindowReturnsToTheMoreMenu()
    {
        QFETCH(QString, how);
        start(SignInStatus::signedIn);
        router().go("/more");
        showIn(600);
        auto *menu = qobject_cast<MoreMenuScreen *>(page());
        QVERIFY(menu);
        QVERIFY(!menu->findChild<BackButton *>()->isVisible());
        MenuTile *calendar = nullptr;
        for (MenuGrid *grid : menu->grids()) {
            for (MenuTile *tile : grid->tiles()) {
                if (tile->item().label == u"Calendrier")
                    calendar = tile;
            }
        }
        QVERIFY(calendar);
        QTest::mouseClick(calendar, Qt::LeftButton);
        QTRY_COMPARE(router().location(), QString("/calendar"));
        QVERIFY(!m_f->shell()->bottomBar()->isVisible());
        auto *back = page()->findChild<BackButton *>();
        QVERIFY(back && back->isVisible());

        if (how == u"button") {
            QTest::mouseClick(back, Qt::LeftButton);
        } else {
            page()->setFocus();
            if (how == u"escape")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
        }
        QCOMPARE(router().location(), QString("/more"));
        QVERIFY(qobject_cast<MoreMenuScreen *>(page()));
        QVERIFY(m_f->shell()->bottomBar()->isVisible());
        // Nothing is below the menu: the keys do nothing more.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(router().location(), QString("/more"));
    }

    // Every page the sidebar goes to keeps a way out once the window narrows below 700: the
    // bar on the bar's pages, else a back arrow up to the bar page the location belongs to or
    // the more menu, which shows the bar. Widened again, the sidebar is back and the arrow goes.
    void everySidebarDestinationHasAWayOutBelow700_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("up"); // empty: a page of the bar
        const QStringList bar{"/", "/matches", "/competitions", "/teams", "/more"};
        for (const NavGroup &group : buildNavGroups(true)) {
            for (const NavItem &item : group.items) {
                const QString up = bar.contains(item.path) ? QString() : QStringLiteral("/more");
                QTest::newRow(qPrintable(item.path)) << item.path << up;
            }
        }
    }

    void everySidebarDestinationHasAWayOutBelow700()
    {
        QFETCH(QString, path);
        QFETCH(QString, up);
        start(SignInStatus::signedIn);
        showIn(800);
        router().go(path); // as the sidebar does
        QCOMPARE(router().location(), path);
        QVERIFY(m_f->shell()->sidebar()->isVisible());
        QVERIFY(!visible<BackButton>());

        m_f->window.resize(600, 720);
        QTRY_VERIFY(!m_f->shell()->sidebar()->isVisible());
        if (up.isEmpty()) {
            QVERIFY(m_f->shell()->bottomBar()->isVisible());
            QVERIFY(!visible<BackButton>());
        } else {
            QVERIFY(!m_f->shell()->bottomBar()->isVisible());
            QTRY_VERIFY(visible<BackButton>());
            m_f->window.resize(800, 720);
            QTRY_VERIFY(!visible<BackButton>());
            m_f->window.resize(600, 720);
            QTRY_VERIFY(visible<BackButton>());
            QTest::mouseClick(visible<BackButton>(), Qt::LeftButton);
            QCOMPARE(router().location(), up);
            QVERIFY(m_f->shell()->bottomBar()->isVisible());
        }
    }

    // Below 700 a page off the bar with nothing below it goes up with Escape and Alt+Left too:
    // to the bar page it belongs to, else the more menu. From the sidebar's width the keys
    // leave such a page alone: the sidebar is its way out.
    void backKeysGoUpBelow700_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<Qt::KeyboardModifier>("modifier");
        QTest::addColumn<QString>("expected");
        QTest::newRow("settings, Escape") << "/settings" << 600 << Qt::NoModifier << "/more";
        QTest::newRow("settings, Alt+Left") << "/settings" << 600 << Qt::AltModifier << "/more";
        QTest::newRow("a team: its bar page") << "/teams/5" << 600 << Qt::NoModifier << "/teams";
        QTest::newRow("a bar page stays") << "/teams" << 600 << Qt::NoModifier << "/teams";
        QTest::newRow("700: stays") << "/settings" << 700 << Qt::NoModifier << "/settings";
    }

    void backKeysGoUpBelow700()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(Qt::KeyboardModifier, modifier);
        QFETCH(QString, expected);
        start(SignInStatus::signedIn);
        router().go(path);
        showIn(width);
        page()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), modifier == Qt::AltModifier ? Qt::Key_Left : Qt::Key_Escape,
                        modifier);
        QCOMPARE(router().location(), expected);
    }

    // Control+K opens the palette at every width: below 700 it is the keyboard's way to
    // every entry.
    void paletteAtEveryWidth()
    {
        start(SignInStatus::signedIn);
        router().go("/settings");
        showIn(600);
        page()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
        QWidget *palette = nullptr;
        QTRY_VERIFY((palette = QApplication::activeModalWidget()));
        QTest::keyClick(palette, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(router().location(), QString("/settings"));
    }
};

QTEST_MAIN(TestAppRouter)
#include "tst_app_router.moc"
