/*
 * Checks the application's routing: the route table and its path builders, redirects by sign-in
 * status, values passed to and returned from pages, and the ways back at different window widths.
 * init() builds a new fixture for each test, then start() replaces its router with one that reads
 * m_status and listens to m_refresh. Tests move through that router or through Navigation and read
 * the result with page() and visible(). Where real visibility, clicks or keys matter, showIn()
 * puts the router's view in the fixture's window, so it has to come after start(). cleanup() drops
 * the fixture and runs pending deletions.
 */
#include "../features/home/presentation/shell_fixture.h"

#include "features/auth/presentation/login_screen.h"
#include "features/home/presentation/widgets/menu_tile.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/matches/presentation/schedule/schedule_match_screen.h"
#include "platform/routing/back_button.h"
#include "platform/routing/not_found_page.h"
#include "platform/ui/navigation_item.h"
#include "router/app_router.h"
#include "router/route_lists.h"
#include "shared/paths/account_paths.h"
#include "shared/paths/activities_paths.h"
#include "shared/paths/admin_paths.h"
#include "shared/paths/auth_paths.h"
#include "shared/paths/competitions_paths.h"
#include "shared/paths/fields_paths.h"
#include "shared/paths/home_paths.h"
#include "shared/paths/matches_paths.h"
#include "shared/paths/messaging_paths.h"
#include "shared/paths/news_paths.h"
#include "shared/paths/notifications_paths.h"
#include "shared/paths/plans_paths.h"
#include "shared/paths/players_paths.h"
#include "shared/paths/propositions_paths.h"
#include "shared/paths/teams_paths.h"
#include "support/event_woken_wait.h"
#include "support/route_checks.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace kelza;
using kelza::test::Session;
using kelza::test::ShellFixture;

namespace {

// Filled in when a tracked push ends. `done` is needed beside `value` because a push can also end
// with an empty std::any, which would look the same as one still waiting.
struct Outcome
{
    bool done = false;
    std::any value;
};

// Both parameters are taken by value so that the coroutine frame keeps them alive while it is
// suspended; references could dangle once track() has returned.
QCoro::Task<> collect(QCoro::Task<std::any> task, std::shared_ptr<Outcome> outcome)
{
    outcome->value = co_await std::move(task);
    outcome->done = true;
}

std::shared_ptr<Outcome> track(QCoro::Task<std::any> task)
{
    auto outcome = std::make_shared<Outcome>();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // Task object. The shared outcome is what links it to the test.
    collect(std::move(task), outcome);
    return outcome;
}

// Makes notifyListeners() callable from the test, which plays the part of the sign-in state
// announcing a change.
class RefreshSource : public Listenable
{
public:
    using Listenable::notifyListeners;
};

// The path templates of the route table, in the order the router tries them.
const QStringList kTemplates{
    // signInRoutes
    "/login", "/register", "/forgot-password",
    // mainRoutes
    "/", "/competitions", "/matches", "/more", "/profile", "/teams/create", "/teams/:id", "/competitions/create",
    "/competitions/:id", "/competitions/:id/teams/:teamId/selection", "/fields", "/fields/create", "/matches/create",
    "/matches/friendly", "/matches/:id", "/matches/:id/edit", "/matches/:id/live", "/activities", "/activities/:id",
    "/news/compose", "/news/:id", "/messaging", "/messaging/private/:userId", "/messaging/groups/create",
    "/messaging/groups/:id", "/notifications", "/settings", "/calendar", "/admin", "/admin/users", "/admin/teams",
    "/admin/competitions", "/admin/fields", "/admin/moderation", "/admin/plans", "/admin/plans/new",
    "/admin/plans/:id/edit", "/admin/manage/:table/:id",
    // peopleRoutes
    "/teams", "/my-team", "/teams/:id/members", "/teams/:id/add-member", "/teams/:id/performances", "/users",
    "/users/:id", "/users/:id/career", "/career", "/card", "/plans",
    // competitionRoutes
    "/rankings", "/propositions", "/matches/:id/media", "/competitions/:id/resources/:type",
    // activityRoutes
    "/messaging/directory", "/messaging/groups/:id/details", "/messaging/groups/:id/edit", "/settings/password",
    "/settings/contact/:type"};

// Whether `location` has the shape of `pathTemplate` (a ":name" segment takes any text).
bool fits(const QString &location, const QString &pathTemplate)
{
    // The leading slash gives an empty first segment on both sides, so they cancel out: "/teams/5"
    // splits into "", "teams" and "5", and fits "/teams/:id".
    const QStringList segments = location.split(u'/');
    const QStringList expected = pathTemplate.split(u'/');
    // Equal counts make the shared index below valid. They also keep "/teams" from fitting
    // "/teams/:id".
    if (segments.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < segments.size(); ++i)
        if (!expected.at(i).startsWith(u':') && expected.at(i) != segments.at(i))
            return false;
    return true;
}

// Keeps the order of the routes, which the comparison with kTemplates depends on.
QStringList templatesOf(const QList<ScreenRoute> &routes)
{
    QStringList templates;
    for (const ScreenRoute &route : routes)
        templates.append(route.path);
    return templates;
}

// Every location a screen opens is built by its path builder: one row per builder.
const QList<std::pair<QString, QString>> &builtLocations()
{
    // Built on the first call and kept, so callers can iterate over the returned reference. The
    // ids and texts given to the builders are only fillers, as fits() takes any text where the
    // template has a name.
    static const QList<std::pair<QString, QString>> rows{
        {auth_paths::login(), "/login"},
        {auth_paths::registration(), "/register"},
        {auth_paths::forgotPassword(), "/forgot-password"},
        {news_paths::feed(), "/"},
        {news_paths::post(4), "/news/:id"},
        {news_paths::compose(), "/news/compose"},
        {competitions_paths::list(), "/competitions"},
        {competitions_paths::create(), "/competitions/create"},
        {competitions_paths::competition(3), "/competitions/:id"},
        {competitions_paths::teamSelection(3, 8), "/competitions/:id/teams/:teamId/selection"},
        {competitions_paths::rankings(), "/rankings"},
        {competitions_paths::resources(3, "terrains"), "/competitions/:id/resources/:type"},
        {matches_paths::list(), "/matches"},
        {matches_paths::create(), "/matches/create"},
        {matches_paths::friendly(), "/matches/friendly"},
        {matches_paths::match(5), "/matches/:id"},
        {matches_paths::edit(5), "/matches/:id/edit"},
        {matches_paths::live(5), "/matches/:id/live"},
        {matches_paths::media(5), "/matches/:id/media"},
        {home_paths::more(), "/more"},
        {account_paths::profile(), "/profile"},
        {account_paths::settings(), "/settings"},
        {account_paths::password(), "/settings/password"},
        {account_paths::contact("email"), "/settings/contact/:type"},
        {teams_paths::list(), "/teams"},
        {teams_paths::create(), "/teams/create"},
        {teams_paths::team(2), "/teams/:id"},
        {teams_paths::members(2), "/teams/:id/members"},
        {teams_paths::addMember(2), "/teams/:id/add-member"},
        {teams_paths::performances(2), "/teams/:id/performances"},
        {teams_paths::myTeam(), "/my-team"},
        {fields_paths::list(), "/fields"},
        {fields_paths::create(), "/fields/create"},
        {activities_paths::list(), "/activities"},
        {activities_paths::activity(6), "/activities/:id"},
        {activities_paths::calendar(), "/calendar"},
        {messaging_paths::conversations(), "/messaging"},
        {messaging_paths::privateChat(7), "/messaging/private/:userId"},
        {messaging_paths::directory(), "/messaging/directory"},
        {messaging_paths::createGroup(), "/messaging/groups/create"},
        {messaging_paths::group(9), "/messaging/groups/:id"},
        {messaging_paths::groupDetails(9), "/messaging/groups/:id/details"},
        {messaging_paths::editGroup(9), "/messaging/groups/:id/edit"},
        {notifications_paths::list(), "/notifications"},
        {admin_paths::dashboard(), "/admin"},
        {admin_paths::users(), "/admin/users"},
        {admin_paths::teams(), "/admin/teams"},
        {admin_paths::competitions(), "/admin/competitions"},
        {admin_paths::fields(), "/admin/fields"},
        {admin_paths::moderation(), "/admin/moderation"},
        {admin_paths::plans(), "/admin/plans"},
        {admin_paths::newPlan(), "/admin/plans/new"},
        {admin_paths::editPlan(1), "/admin/plans/:id/edit"},
        {admin_paths::manage("users", 1), "/admin/manage/:table/:id"},
        {players_paths::directory(), "/users"},
        {players_paths::profile(7), "/users/:id"},
        {players_paths::career(7), "/users/:id/career"},
        {players_paths::ownCareer(), "/career"},
        {players_paths::membershipCard(), "/card"},
        {plans_paths::list(), "/plans"},
        {propositions_paths::list(), "/propositions"},
    };
    return rows;
}

} // namespace

// Lets a RouteCheck travel through QVariant, as the data column and QFETCH of routeTable() need.
// The macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(kelza::test::RouteCheck)

class TestAppRouter : public QObject
{
    Q_OBJECT

private:
    // The router's configuration reads this through a lambda that captures `this`, so a later
    // change is seen without building another router.
    SignInStatus m_status = SignInStatus::signedIn;
    // Declared before m_f and therefore destroyed after it: the router inside the fixture is given
    // a pointer to this object.
    RefreshSource m_refresh;
    std::unique_ptr<ShellFixture> m_f;

    // Take the reference again after start(), which destroys the router it pointed to.
    Router &router() const { return *m_f->router; }

    void start(SignInStatus status)
    {
        // Set before the router is built, because the first redirect already depends on it: a
        // signed-out start is at "/login" as soon as start() returns.
        m_status = status;
        m_f->router = std::make_unique<Router>(appRouterConfig(
            m_f->container, [this] { return m_status; }, &m_refresh));
        // The keys are installed for one particular router, so each replacement needs them again.
        installBackKeys(*m_f->router);
    }

    // Shows the router in a window `width` wide, as the application does.
    void showIn(int width)
    {
        auto *layout = new QVBoxLayout(&m_f->window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout reparents the view into the window, which shows the router that is current at
        // this moment.
        layout->addWidget(router().view());
        m_f->window.resize(width, 720);
        m_f->window.show();
        // Key tests send their events to QApplication::focusWidget(), which is null while no
        // window of the application is active.
        QApplication::setActiveWindow(&m_f->window);
        QVERIFY(QTest::qWaitForWindowActive(&m_f->window));
    }

    // The status is written before listeners are told, since they read it back through the lambda;
    // the other way round they would decide on the old value.
    void changeStatus(SignInStatus status)
    {
        m_status = status;
        m_refresh.notifyListeners();
    }

    // Finds the first widget of type W that is not hidden within the router's view. isVisibleTo()
    // judges only the chain up to the view, so this also works in tests that never show the
    // window. Null means that no such widget is shown, and several tests rely on that to check
    // absence.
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
        // Either the shell, which holds the page deeper inside, or a page that stands alone such
        // as the login screen.
        QWidget *current = root->currentWidget();
        auto *shell = qobject_cast<AppShell *>(current);
        if (!shell)
            return current;
        // The shell's navigator: the stacked widget of the shell that no other one holds.
        for (auto *navigator : shell->findChildren<QStackedWidget *>()) {
            bool nested = false;
            // The walk stops at the shell. The router's own stack lies above it, and counting that
            // one would make each navigator look nested.
            for (QWidget *up = navigator->parentWidget(); up && up != shell; up = up->parentWidget())
                nested = nested || qobject_cast<QStackedWidget *>(up);
            if (!nested)
                return navigator->currentWidget();
        }
        return nullptr;
    }

    // Objects released with deleteLater() wait for a DeferredDelete event, which an ordinary test
    // body does not get back to the event loop to receive. Naming the event type with a null
    // receiver delivers it for all objects, so QPointer checks can follow at once.
    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        test::useAppTheme();
    }

    // Qt Test runs this before each test function and again before each data row, so rows do not
    // share a router, a container or a window.
    void init()
    {
        m_f = std::make_unique<ShellFixture>(Session::member);
        // The shells built here are torn down at once: no unread count is fetched meanwhile.
        m_f->container.overrideWith(unreadNotificationsCountProvider, 0);
        // The stored sign-in is confirmed before the test: no request is left waiting at its end.
        QVERIFY(test::waitWokenFor([this] { return m_f->status() != SignInStatus::unknown; }));
    }

    void cleanup()
    {
        // The fixture goes first, as its teardown can itself schedule deletions; the flush then
        // runs them before the next test starts.
        m_f.reset();
        flushDeletions();
    }

    // The lists hold the 61 routes in the table's order, every route a feature declares is in
    // one of them, and the features' checks visit each of them.
    void listsFollowTheTable()
    {
        QCOMPARE(signInRoutes().size(), 3);
        QCOMPARE(mainRoutes().size(), 38);
        QCOMPARE(peopleRoutes().size(), 11);
        QCOMPARE(competitionRoutes().size(), 4);
        QCOMPARE(activityRoutes().size(), 5);
        // The lists are joined in the order the router tries them. Order is part of the contract,
        // since "/teams/create" also fits "/teams/:id" and has to be met first.
        const QStringList assembled =
            templatesOf(signInRoutes() + mainRoutes() + peopleRoutes() + competitionRoutes() + activityRoutes());
        QCOMPARE(assembled, kTemplates);
        QStringList declared = declaredRoutePaths();
        QStringList expected = kTemplates;
        // The order in which features declare their routes does not matter here, so both lists are
        // sorted. Comparing lists rather than sets still catches a route declared twice.
        declared.sort();
        expected.sort();
        QCOMPARE(declared, expected);
        for (const QString &pathTemplate : kTemplates) {
            const QList<test::RouteCheck> checks = test::allRouteChecks();
            // One fitting location is enough for a template, and the message names the template
            // that has none.
            QVERIFY2(std::any_of(checks.cbegin(), checks.cend(),
                                 [&](const test::RouteCheck &check) { return fits(check.location, pathTemplate); }),
                     qPrintable(pathTemplate + u" has no check"_qs));
        }
    }

    // Each builder's location has the shape of its route, and every route has a builder.
    void everyRouteHasABuilder_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("pathTemplate");
        for (const auto &[location, pathTemplate] : builtLocations())
            QTest::newRow(qPrintable(pathTemplate)) << location << pathTemplate;
    }

    void everyRouteHasABuilder()
    {
        QFETCH(QString, location);
        QFETCH(QString, pathTemplate);
        // Together with the next check this guarantees that the search below finds at least one
        // template, so `first` can be dereferenced.
        QVERIFY(kTemplates.contains(pathTemplate));
        QVERIFY2(fits(location, pathTemplate), qPrintable(location));
        // The first template the router tries that fits is the builder's own.
        const auto first = std::find_if(kTemplates.cbegin(), kTemplates.cend(),
                                        [&](const QString &candidate) { return fits(location, candidate); });
        // For "/teams/create" both "/teams/create" and "/teams/:id" fit. The test passes because
        // the literal one stands earlier in kTemplates; moving it behind the other would open a
        // team page instead.
        QCOMPARE(*first, pathTemplate);
    }

    // Comparing sorted lists demands exactly one builder row per template: a missing row and a
    // second row for the same template both make the lists differ.
    void everyRouteIsBuilt()
    {
        QStringList built;
        for (const auto &row : builtLocations())
            built.append(row.second);
        built.sort();
        QStringList expected = kTemplates;
        expected.sort();
        QCOMPARE(built, expected);
    }

    // The rows come from the features' own checks and are named by location, so a check added to
    // that list is run here without further change.
    void routeTable_data()
    {
        QTest::addColumn<test::RouteCheck>("check");
        for (const test::RouteCheck &check : test::allRouteChecks())
            QTest::newRow(qPrintable(check.location)) << check;
    }

    void routeTable()
    {
        QFETCH(test::RouteCheck, check);
        const bool signInPage = std::any_of(signInRoutes().cbegin(), signInRoutes().cend(),
                                            [&](const ScreenRoute &route) { return route.path == check.location; });
        // Each location is opened under the status that lets it through: a visitor would be sent
        // from other pages to "/login", and a signed-in user from the sign-in pages to "/".
        start(signInPage ? SignInStatus::signedOut : SignInStatus::signedIn);
        router().go(check.location);
        // Compared with finalLocation and not with the location opened, so a check can also
        // describe a route that leads elsewhere.
        QCOMPARE(router().location(), check.finalLocation);
        QCOMPARE(router().state().path, check.finalLocation);
        QVERIFY(!visible<NotFoundPage>());
        QVERIFY2(check.shows(page()),
                 qPrintable(u"expected "_qs + check.expected + u", shown "_qs +
                            QString::fromUtf8(page()->metaObject()->className())));
        // The sign-in pages stand outside the shell; every other page inside it.
        QCOMPARE(visible<AppShell>() != nullptr, !signInPage);
        // Sign-in pages have no shell to ask. Elsewhere the shell has to report the same location
        // as the router.
        if (!signInPage)
            QCOMPARE(visible<AppShell>()->location(), check.finalLocation);
    }

    // The query string stays in the location but takes no part in choosing the page, and a
    // signed-out user is not redirected away from it.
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

    // The unknown path also ends at "/login", not at the not-found page: for a visitor the sign-in
    // redirect wins over the missing route.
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

    // While the status is unknown neither redirect applies, so ordinary pages open and stay. The
    // first known status then decides: signed out leads to "/login" and takes down the shell with
    // its pages.
    void unknownStateRedirectsNothingUntilKnown()
    {
        start(SignInStatus::unknown);
        QCOMPARE(router().location(), QString("/"));
        router().go("/teams");
        QCOMPARE(router().location(), QString("/teams"));
        Navigation(m_f->container).open("/teams/3");
        QCOMPARE(router().location(), QString("/teams/3"));
        // Both are held by QPointer because they are expected to be destroyed during the test.
        QPointer<AppShell> shell = visible<AppShell>();
        QPointer<QWidget> teamPage = page();
        QVERIFY(shell && teamPage);

        changeStatus(SignInStatus::signedOut);
        QCOMPARE(router().location(), QString("/login"));
        QVERIFY(qobject_cast<LoginScreen *>(page()));
        // Leaving hides the shell at once but deletes it later, hence the flush before the
        // pointers are checked.
        QVERIFY(!shell->isVisibleTo(router().view()));
        flushDeletions();
        QVERIFY(!shell);
        QVERIFY(!teamPage);

        changeStatus(SignInStatus::signedIn);
        // Signing in from the login page leads home, not back to the "/teams/3" that was open
        // before.
        QCOMPARE(router().location(), QString("/"));
        QVERIFY(visible<AppShell>());
    }

    void unknownStateOpensSignInPages()
    {
        start(SignInStatus::unknown);
        router().go("/login");
        QVERIFY(qobject_cast<LoginScreen *>(page()));
        // Notifies without a change of status: the router evaluates its redirect again and has to
        // leave the page where it is.
        changeStatus(SignInStatus::unknown);
        QVERIFY(qobject_cast<LoginScreen *>(page()));
        changeStatus(SignInStatus::signedIn);
        QCOMPARE(router().location(), QString("/"));
    }

    // Going from unknown to signed in needs no redirect on "/teams". The shell pointer is checked
    // after the flush, which shows that the shell was kept and not replaced by a new one at the
    // same location.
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

    // std::any_cast matches the exact stored type, so int and qint64 are separate cases. Text is
    // not converted: "12" gives 0, the same as passing nothing.
    void matchCreationPreselectsOnlyAnInteger_data()
    {
        QTest::addColumn<std::any>("passed");
        QTest::addColumn<qint64>("competitionId");
        QTest::newRow("int") << std::any(12) << qint64(12);
        QTest::newRow("qint64") << std::any(qint64(12)) << qint64(12);
        QTest::newRow("text") << std::any(QString("12")) << qint64(0);
        QTest::newRow("nothing") << std::any() << qint64(0);
    }

    void matchCreationPreselectsOnlyAnInteger()
    {
        QFETCH(std::any, passed);
        QFETCH(qint64, competitionId);
        start(SignInStatus::signedIn);
        Navigation(m_f->container).open("/matches/create", passed);
        QCOMPARE(router().state().path, QString("/matches/create"));
        const auto *form = qobject_cast<ScheduleMatchScreen *>(page());
        QVERIFY(form);
        QCOMPARE(form->state().competitionId, competitionId);
    }

    void passedRecordReachesItsPage()
    {
        start(SignInStatus::signedIn);
        Navigation(m_f->container).open("/matches/5/edit", QString("match record"));
        // A QString has to be passed for this cast to work, as a plain literal would be stored as
        // const char * and the cast would throw.
        QCOMPARE(std::any_cast<QString>(router().state().extra), QString("match record"));
    }

    // The last three rows have the shape of a real route but carry text where an integer is
    // needed; they must end like a path with no route at all.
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
        // The message repeats the whole location asked for, not just the segment that failed to
        // parse.
        QCOMPARE(notFound->findChild<QLabel *>("errorText")->text(), "no routes for location: " + location);

        QTest::mouseClick(notFound->findChild<QPushButton *>(), Qt::LeftButton);
        QCOMPARE(router().location(), QString("/"));
        QVERIFY(visible<AppShell>());
    }

    // The value given to pop() travels through the awaited push to the outcome. `done` is checked
    // straight after, without running the event loop, so the waiting coroutine has to be resumed
    // within pop().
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

    // go() discards the pushed page without a pop. The awaited push must still finish, with an
    // empty value, or the code waiting on it would stay suspended.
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
        // The button exists on the first page too and is merely hidden. isVisible() needs the
        // window to be really on screen, which is why showIn() comes first.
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
                // The tile is found by its label. If none matches, the pointer stays null and the
                // check below stops the test before the click.
                if (tile->item().label == u"Calendrier")
                    calendar = tile;
            }
        }
        QVERIFY(calendar);
        QTest::mouseClick(calendar, Qt::LeftButton);
        // Polls with the event loop running, because the location need not change within the click
        // itself.
        QTRY_COMPARE(router().location(), QString("/calendar"));
        QVERIFY(!m_f->shell()->bottomBar()->isVisible());
        auto *back = page()->findChild<BackButton *>();
        QVERIFY(back && back->isVisible());

        if (how == u"button") {
            QTest::mouseClick(back, Qt::LeftButton);
        } else {
            // Without this focusWidget() could be null or lie outside the page, and the key would
            // not come from the page as it does for a user.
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
        // The pages that show the bottom bar when the window is narrow. An entry found here gets
        // an empty `up`; "/settings", for instance, is not in it and would expect "/more".
        const QStringList bar{"/", "/matches", "/competitions", "/teams", "/more"};
        // Rows follow the sidebar's own entries, so an added entry is covered as well. One that
        // goes up to a bar page other than "/more" would need its own expectation here.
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
        // go() leaves no page below this one, so the arrow expected later cannot come from a stack
        // of pages; it depends on the width.
        QCOMPARE(router().location(), path);
        QVERIFY(m_f->shell()->sidebar()->isVisible());
        QVERIFY(!visible<BackButton>());

        m_f->window.resize(600, 720);
        // The shell reacts to the resize through events, so the change is polled for rather than
        // read at once.
        QTRY_VERIFY(!m_f->shell()->sidebar()->isVisible());
        if (up.isEmpty()) {
            QVERIFY(m_f->shell()->bottomBar()->isVisible());
            QVERIFY(!visible<BackButton>());
        } else {
            QVERIFY(!m_f->shell()->bottomBar()->isVisible());
            QTRY_VERIFY(visible<BackButton>());
            // Widening and narrowing once more shows that the arrow follows the width both ways
            // and does not just appear the first time.
            m_f->window.resize(800, 720);
            QTRY_VERIFY(!visible<BackButton>());
            m_f->window.resize(600, 720);
            QTRY_VERIFY(visible<BackButton>());
            QTest::mouseClick(visible<BackButton>(), Qt::LeftButton);
            // `up` is also a bar page, so the bottom bar has to be back after the click.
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
        // A team page belongs under "/teams", so it goes up there and not to the more menu,
        // although nothing was opened below it.
        QTest::newRow("a team: its bar page") << "/teams/5" << 600 << Qt::NoModifier << "/teams";
        QTest::newRow("a bar page stays") << "/teams" << 600 << Qt::NoModifier << "/teams";
        // 700 itself already counts as the sidebar's width: the narrow behaviour ends at 699.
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
        // The modifier column also picks the key: Alt goes with Left, and no modifier means
        // Escape.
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
        // The inner parentheses make the assignment a single condition. It is evaluated again on
        // each poll, so `palette` holds the dialog as soon as one is active.
        QTRY_VERIFY((palette = QApplication::activeModalWidget()));
        QTest::keyClick(palette, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // At this width Escape on "/settings" would go up to "/more". An unchanged location shows
        // that the key closed the palette and did not reach the back keys as well.
        QCOMPARE(router().location(), QString("/settings"));
    }
};

KELZA_TEST_MAIN(TestAppRouter)
#include "tst_app_router.moc"
