/*
 * Drives a real Router through its widget tree and checks which page shows, which location it
 * reports and what each waiting push gets back. config() builds the routes: a shell that puts the
 * team pages in a frame, sign-in pages beside it, and a guard that reads m_signIn. Tests steer the
 * guard and the faults through members, fire m_refresh to have the guard run again, and follow
 * pushes with trackOutcome(). Before each test init() clears those members and makes a new router;
 * cleanup() destroys it and then runs the deletions it left behind.
 */
#include "platform/routing/listenable.h"
#include "platform/routing/not_found_page.h"
#include "platform/routing/router.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace kelza;

namespace {

struct RouteOutcome
{
    // Tells a push that ended without a value from one that still waits, as value is empty in both
    // cases.
    bool done = false;
    std::any value;
};

// Waits for a pushed page, then navigates if the router still exists, as a screen would.
QCoro::Task<> goAfter(QCoro::Task<std::any> task, QPointer<Router> router, QString location)
{
    co_await std::move(task);
    // The wait may end inside the router's own destructor. A QPointer is cleared only once
    // ~QObject runs, so go() can be called on a router that is being destroyed.
    if (router)
        router->go(location);
}

QCoro::Task<> collectOutcome(QCoro::Task<std::any> task, std::shared_ptr<RouteOutcome> outcome)
{
    outcome->value = co_await std::move(task);
    // Set after the value, so whoever sees done also finds the result.
    outcome->done = true;
}

std::shared_ptr<RouteOutcome> trackOutcome(QCoro::Task<std::any> task)
{
    auto outcome = std::make_shared<RouteOutcome>();
    // The returned task is dropped and the coroutine carries on by itself until the push ends. It
    // shares the outcome with the test, so either of them may finish first.
    collectOutcome(std::move(task), outcome);
    return outcome;
}

// Waits for a pushed page, then pushes another one, as a screen that opens the next step would.
QCoro::Task<> pushAfter(QCoro::Task<std::any> task, QPointer<Router> router, QString location,
                        std::shared_ptr<RouteOutcome> outcome)
{
    co_await std::move(task);
    if (!router)
        co_return;
    // Waits a second time, now for the page it pushed, so outcome stays open until that page ends
    // too.
    outcome->value = co_await router->push(location);
    outcome->done = true;
}

// What the router says of going back each time a page shows, as the back button asks it.
class ShowProbe : public QObject
{
public:
    explicit ShowProbe(std::function<bool()> canPop)
        : m_canPop(std::move(canPop))
    { }

    // Empty until the watched page gets a Show event, which keeps "not shown yet" apart from
    // "shown, and can't go back".
    std::optional<bool> canPopWhenShown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An event filter runs before the widget handles the event, so this records what canPop()
        // says at the very moment of showing.
        if (event->type() == QEvent::Show)
            canPopWhenShown = m_canPop();
        // Passes the event on, so the page still gets its Show event.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_canPop;
};

// Makes a label without a parent, for the router to place. The object name is what shown() and the
// findChild() calls look for.
QLabel *page(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName("page");
    return label;
}

class RefreshSource : public Listenable
{
public:
    using Listenable::notifyListeners;
};

// The frame of the shell: counts how often it is built and remembers the last location.
struct FrameLog
{
    int built = 0;
    QString location;
    // Turns null when the frame is deleted, which is how the tests see whether the shell survived
    // a navigation.
    QPointer<QWidget> frame;
};

} // namespace

class TestRouter : public QObject
{
    Q_OBJECT

private:
    // Unknown while the stored sign-in is being checked: nothing is redirected.
    enum class SignIn { unknown, signedIn, signedOut };
    SignIn m_signIn = SignIn::unknown;
    RefreshSource m_refresh;
    FrameLog m_frames;
    // Faults a test may switch on: a redirect, or the shell's frame, that throws; the guard sending
    // one path to a page whose builder throws; a shell update that navigates.
    bool m_redirectThrows = false;
    bool m_frameThrows = false;
    QString m_brokenPath;
    std::function<void(const RouterState &)> m_onUpdate;
    // Run once, by the next home or sign-in page built.
    std::function<void()> m_onBuild;
    std::unique_ptr<Router> m_router;

    QLabel *build(const QString &text)
    {
        // Takes the callback out of the member before running it, so a home or sign-in page built
        // as a result of the call doesn't run it again.
        if (const auto onBuild = std::exchange(m_onBuild, {}))
            onBuild();
        return page(text);
    }

    RouterConfig config()
    {
        ShellRoute shell;
        shell.builder = [this](const RouterState &, QWidget *navigator) {
            // Thrown before the frame is created, so the navigator passed in is the only widget
            // involved when the shell fails.
            if (m_frameThrows)
                throw std::runtime_error("frame");
            auto *frame = new QWidget;
            frame->setObjectName("frame");
            (new QVBoxLayout(frame))->addWidget(navigator);
            ++m_frames.built;
            m_frames.frame = frame;
            return frame;
        };
        shell.update = [this](QWidget *, const RouterState &state) {
            // Noted before m_onUpdate runs, since that may navigate away from this state.
            m_frames.location = state.location;
            if (m_onUpdate)
                m_onUpdate(state);
        };
        // Routes are tried in this order. "/teams/create" has to stand before "/teams/:id", which
        // would otherwise match it with "create" as the id and then fail to read an integer.
        shell.routes = {
            Route{"/", [this](const RouterState &) { return build("home"); }, {}},
            Route{"/teams", [](const RouterState &) { return page("teams"); }, {}},
            Route{"/teams/create", [](const RouterState &) { return page("create team"); }, {}},
            Route{"/teams/:id",
                  [](const RouterState &s) { return page("team " + QString::number(s.intParameter("id"))); },
                  {}},
            Route{"/echo",
                  [](const RouterState &s) {
                      // Null both when nothing was passed and when it has another type, so the
                      // text "12" gives "none" where the number 12 gives "int 12".
                      const int *number = s.extraAs<int>();
                      return page(number ? QString("int %1").arg(*number) : QString("none"));
                  },
                  {}},
            Route{"/old", {}, [](const RouterState &) { return std::optional<QString>("/teams"); }},
            Route{"/bounce",
                  [this](const RouterState &) {
                      // Navigates while its own page is still being built, so the page returned
                      // below belongs to a navigation that has been overtaken.
                      m_router->go("/teams");
                      return page("bounce");
                  },
                  {}},
        };
        RouterConfig config;
        config.routes = {
            Route{"/login", [this](const RouterState &) { return build("login"); }, {}},
            Route{"/register", [](const RouterState &) { return page("register"); }, {}},
            Route{"/broken", [](const RouterState &) -> QWidget * { throw std::runtime_error("broken"); }, {}},
            Route{"/loop", {}, [](const RouterState &) { return std::optional<QString>("/loop2"); }},
            Route{"/loop2", {}, [](const RouterState &) { return std::optional<QString>("/loop"); }},
            shell,
        };
        // Runs for every route, shell or not. The two faults come before the sign-in rules, so a
        // test gets them whatever m_signIn says.
        config.redirect = [this](const RouterState &state) -> std::optional<QString> {
            if (m_redirectThrows)
                throw std::runtime_error("redirect");
            if (state.path == m_brokenPath)
                return QStringLiteral("/broken");
            // The sign-in page itself is left out, or a signed-out user would be redirected from
            // "/login" to "/login" until the limit is reached.
            if (m_signIn == SignIn::signedOut && state.path != "/login")
                return QStringLiteral("/login");
            if (m_signIn == SignIn::signedIn && state.path == "/login")
                return QStringLiteral("/");
            return std::nullopt;
        };
        // The config holds a plain pointer, so m_refresh must outlive the router. It does:
        // m_router is declared after it and is destroyed first.
        config.refreshListenable = &m_refresh;
        return config;
    }

    // The text of the page the user sees.
    QString shown() const
    {
        QWidget *view = m_router->view();
        for (QLabel *label : view->findChildren<QLabel *>()) {
            // isVisibleTo() asks whether the label would show if the view did, so this works in
            // the tests that don't show the view. Covered pages fail it, and error pages are found
            // by the name "errorText".
            if (label->isVisibleTo(view) && (label->objectName() == "page" || label->objectName() == "errorText"))
                return label->text();
        }
        return {};
    }

    // Runs the pending deleteLater() calls now. Without it a QPointer to a dropped page could
    // still be set when a test checks it.
    void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void init()
    {
        // The members are reset before the router is made, because its constructor builds the
        // first page and already uses the guard and the shell.
        m_signIn = SignIn::unknown;
        m_frames = {};
        m_redirectThrows = m_frameThrows = false;
        m_brokenPath.clear();
        m_onUpdate = {};
        m_onBuild = {};
        m_router = std::make_unique<Router>(config());
    }

    void cleanup()
    {
        // The router goes first, so that the widgets it schedules for deletion are included in the
        // flush.
        m_router.reset();
        flushDeletions();
    }

    void startsAtTheInitialLocation()
    {
        QCOMPARE(m_router->location(), QString("/"));
        QCOMPARE(shown(), QString("home"));
        QCOMPARE(m_frames.built, 1);
        QCOMPARE(m_frames.location, QString("/"));
        QVERIFY(!m_router->canPop());
        // The bottom page can't be popped, not even with a value; pop() reports that by returning
        // false.
        QVERIFY(!m_router->pop(1));
    }

    void matchesInDeclarationOrder_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::newRow("literal before parameter") << "/teams/create"
                                                  << "create team";
        QTest::newRow("integer parameter") << "/teams/12"
                                           << "team 12";
        QTest::newRow("query string") << "/teams/12?tab=2"
                                      << "team 12";
        QTest::newRow("route redirect") << "/old"
                                        << "teams";
        // "/teams/:id" matches, but reading "abc" as an integer throws while the page is built.
        // The user sees the same text as for an unknown location, not the page error.
        QTest::newRow("no integer") << "/teams/abc"
                                    << "no routes for location: /teams/abc";
        QTest::newRow("no route") << "/nowhere?x=1"
                                  << "no routes for location: /nowhere?x=1";
        // "/loop" and "/loop2" redirect to each other until the limit stops them; the message
        // names the location asked for, not the last one tried.
        QTest::newRow("redirect loop") << "/loop"
                                       << "too many redirects for location: /loop";
    }

    void matchesInDeclarationOrder()
    {
        QFETCH(QString, location);
        QFETCH(QString, page);
        m_router->go(location);
        QCOMPARE(shown(), page);
    }

    void notFoundPageGoesHome()
    {
        m_router->go("/nowhere");
        QCOMPARE(m_router->location(), QString("/nowhere"));
        auto *notFound = m_router->view()->findChild<NotFoundPage *>();
        QVERIFY(notFound);
        QVERIFY(notFound->findChild<QLabel *>("appBarTitle"));
        QCOMPARE(notFound->findChild<QLabel *>("appBarTitle")->text(), QString("Page Not Found"));
        // Taken before the flush, as the frame is still waiting for its deletion at this point.
        QPointer<QWidget> oldFrame = m_frames.frame;
        flushDeletions();
        QVERIFY(!oldFrame); // the not-found page stands outside the shell

        QTest::mouseClick(notFound->findChild<QPushButton *>(), Qt::LeftButton);
        QCOMPARE(m_router->location(), QString("/"));
        QCOMPARE(shown(), QString("home"));
    }

    void refreshRunsTheRedirectAgain()
    {
        m_router->go("/teams");
        trackOutcome(m_router->push("/teams/3"));
        QPointer<QWidget> frame = m_frames.frame;

        m_signIn = SignIn::signedOut;
        // The guard now refuses "/teams/3", and going to "/login" takes down the pushed page
        // together with the shell it stood in.
        m_refresh.notifyListeners();
        QCOMPARE(m_router->location(), QString("/login"));
        QCOMPARE(shown(), QString("login"));
        flushDeletions();
        QVERIFY(!frame);

        m_router->go("/teams");
        QCOMPARE(m_router->location(), QString("/login"));

        m_signIn = SignIn::unknown;
        m_refresh.notifyListeners(); // nothing to redirect: stays
        QCOMPARE(m_router->location(), QString("/login"));
    }

    void pushResolvesWithThePoppedValue()
    {
        m_router->go("/teams");
        const auto outcome = trackOutcome(m_router->push("/teams/5"));
        QCOMPARE(m_router->location(), QString("/teams/5"));
        QCOMPARE(shown(), QString("team 5"));
        // The pushed page went into the frame already there, with an update of the shell in place
        // of a new build.
        QCOMPARE(m_frames.built, 1);
        QCOMPARE(m_frames.location, QString("/teams/5"));
        QVERIFY(m_router->canPop());
        QVERIFY(!outcome->done);

        QVERIFY(m_router->pop(42));
        // The waiting push resumes inside pop(), so its result is there without a turn of the
        // event loop.
        QVERIFY(outcome->done);
        QCOMPARE(std::any_cast<int>(outcome->value), 42);
        QCOMPARE(m_router->location(), QString("/teams"));
        QCOMPARE(shown(), QString("teams"));
        QCOMPARE(m_frames.location, QString("/teams"));
        QVERIFY(!m_router->canPop());
    }

    void passedObjectReachesTheBuilder()
    {
        trackOutcome(m_router->push("/echo", 12));
        QCOMPARE(shown(), QString("int 12"));
        trackOutcome(m_router->push("/echo", QString("12")));
        QCOMPARE(shown(), QString("none"));
        trackOutcome(m_router->push("/echo"));
        QCOMPARE(shown(), QString("none"));
    }

    void goTearsDownPushedPages()
    {
        m_router->go("/teams");
        const auto routed = trackOutcome(m_router->push("/teams/5"));
        QPointer<QWidget> pathless = page("pathless");
        const auto direct = trackOutcome(m_router->pushPage(pathless));
        QCOMPARE(shown(), QString("pathless"));
        // A page pushed without a path leaves the location as that of the page under it.
        QCOMPARE(m_router->location(), QString("/teams/5"));

        m_router->go("/");
        QVERIFY(routed->done);
        // A push ended by go() resolves with an empty value, so a waiting screen isn't left
        // hanging and can tell it from a result.
        QVERIFY(!routed->value.has_value());
        QVERIFY(direct->done);
        QVERIFY(!direct->value.has_value());
        QCOMPARE(shown(), QString("home"));
        flushDeletions();
        QVERIFY(!pathless);
        QCOMPARE(m_frames.built, 1); // the shell survives going between its pages
    }

    void goToTheSamePathKeepsItsPage()
    {
        m_router->go("/teams");
        // The home page that go() left may still wait for its deletion; with it gone, findChild()
        // can find nothing but the list.
        flushDeletions();
        QPointer<QWidget> list = m_router->view()->findChild<QLabel *>("page");
        QCOMPARE(list->property("text").toString(), QString("teams"));
        trackOutcome(m_router->push("/teams/5"));
        m_router->go("/teams");
        // Flushing before the check matters: the QPointer would still be set if the list were
        // merely scheduled for deletion.
        flushDeletions();
        QVERIFY(list);
        QCOMPARE(shown(), QString("teams"));
    }

    void goToTheShownSignInPageKeepsIt()
    {
        m_router->go("/login");
        flushDeletions();
        QPointer<QWidget> login = m_router->view()->findChild<QLabel *>("page");
        // The path is the same and just the query differs, so the page stays and the location
        // changes.
        m_router->go("/login?again=1");
        flushDeletions();
        QVERIFY(login);
        QCOMPARE(m_router->location(), QString("/login?again=1"));
        m_router->go("/");
        flushDeletions();
        QVERIFY(!login);
    }

    void replaceTakesOverTheResult()
    {
        m_router->go("/teams");
        const auto outcome = trackOutcome(m_router->push("/teams/5"));
        m_router->replace("/teams/6");
        // The push of "/teams/5" now waits for the page that took its place, and the pop of
        // "/teams/6" below answers it with "saved".
        QVERIFY(!outcome->done);
        QCOMPARE(m_router->location(), QString("/teams/6"));
        QCOMPARE(shown(), QString("team 6"));
        m_router->pop(QString("saved"));
        QCOMPARE(std::any_cast<QString>(outcome->value), QString("saved"));
        QCOMPARE(shown(), QString("teams"));
    }

    void pushOfNowhereShowsNotFound()
    {
        const auto outcome = trackOutcome(m_router->push("/nowhere"));
        // No page was pushed that could be popped later, so the push ends at once and without a
        // value.
        QVERIFY(outcome->done);
        QVERIFY(!outcome->value.has_value());
        QCOMPARE(shown(), QString("no routes for location: /nowhere"));
    }

    void pushOutsideTheShellStacksOverIt()
    {
        const auto outcome = trackOutcome(m_router->push("/login"));
        QCOMPARE(shown(), QString("login"));
        // The sign-in page covers the shell without tearing it down, which is why the count below
        // is still 1.
        QVERIFY(m_frames.frame);
        m_router->pop();
        QVERIFY(outcome->done);
        QCOMPARE(shown(), QString("home"));
        QCOMPARE(m_frames.built, 1);
    }

    void theGuardHoldsForThePageAPopShows_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<int>("signIn");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        // "/login" on top passes the guard for a signed-out user. The pop uncovers "/", which
        // doesn't, so the router ends at "/login" again.
        QTest::newRow("signed out under the sign-in page") << "/"
                                                           << "/login" << int(SignIn::signedOut) << "/login"
                                                           << "login";
        // The other way round: signed in, "/teams" passes, but the uncovered "/login" is refused
        // and leads to "/".
        QTest::newRow("signed in under a shell page") << "/login"
                                                      << "/teams" << int(SignIn::signedIn) << "/"
                                                      << "home";
    }

    void theGuardHoldsForThePageAPopShows()
    {
        QFETCH(QString, start);
        QFETCH(QString, pushed);
        QFETCH(int, signIn);
        QFETCH(QString, location);
        QFETCH(QString, page);
        m_router->go(start);
        const auto outcome = trackOutcome(m_router->push(pushed));
        m_signIn = SignIn(signIn);
        m_refresh.notifyListeners();
        QCOMPARE(m_router->location(), pushed); // the page on top passes the guard

        m_router->pop(7);
        QCOMPARE(m_router->location(), location);
        QCOMPARE(shown(), page);
        QVERIFY(outcome->done);
        // The redirect after the pop doesn't cost the caller its result.
        QCOMPARE(std::any_cast<int>(outcome->value), 7);
    }

    void destroyingTheRouterResumesWaitingPushesWhileItIsWhole()
    {
        m_router->go("/teams");
        goAfter(m_router->push("/teams/1"), m_router.get(), "/teams/2");
        QPointer<QWidget> view = m_router->view();
        // Destroying the router ends the push, which resumes goAfter() and calls go("/teams/2") in
        // the middle of the destructor. The view still has to be gone after the flush.
        m_router.reset();
        flushDeletions();
        QVERIFY(!view);
    }

    void aPushedPageThatDeletesItselfLeavesTheStack()
    {
        m_router->go("/teams");
        const auto routed = trackOutcome(m_router->push("/teams/5"));
        QWidget *pathless = page("pathless");
        const auto direct = trackOutcome(m_router->pushPage(pathless));
        // Deletes the widget behind the router's back, with no event loop turn before the pop.
        delete pathless;
        // The next Back closes the page under it.
        QVERIFY(m_router->pop(42));
        QVERIFY(direct->done);
        QVERIFY(!direct->value.has_value());
        QVERIFY(routed->done);
        QCOMPARE(std::any_cast<int>(routed->value), 42);
        QCOMPARE(shown(), QString("teams"));
    }

    void aDeletedNotFoundPageStartsOver()
    {
        m_router->go("/nowhere");
        delete m_router->view()->findChild<NotFoundPage *>();
        // The router starts over at "/" in a later turn, not within the delete, so the loop has to
        // run first.
        QCoreApplication::processEvents();
        QCOMPARE(m_router->location(), QString("/"));
        QCOMPARE(shown(), QString("home"));
    }

    void aDeletedPageLeavesItsStackAtTheNextTurn()
    {
        m_router->go("/teams");
        QWidget *pushed = page("pushed");
        const auto outcome = trackOutcome(m_router->pushPage(pushed));
        delete pushed;
        // Here no call to the router follows the deletion, so the event loop alone has to bring
        // the stack up to date.
        QCoreApplication::processEvents();
        QVERIFY(outcome->done);
        QVERIFY(!outcome->value.has_value());
        QCOMPARE(shown(), QString("teams"));
        QVERIFY(!m_router->canPop());
    }

    void deletingTheViewBeforeTheRouterEndsItsPushes()
    {
        m_router->go("/teams");
        const auto outcome = trackOutcome(m_router->push("/teams/5"));
        // Takes every page with it while the router lives on. The calls below must then still
        // return normally, with pop() finding nothing to close.
        delete m_router->view();
        QCoreApplication::processEvents();
        QVERIFY(outcome->done);
        QVERIFY(!outcome->value.has_value());
        m_router->go("/teams/6");
        QVERIFY(!m_router->pop());
        m_router.reset();
    }

    void theBottomPageDeletingItselfStartsOver()
    {
        m_router->go("/login");
        QWidget *login = m_router->view()->findChild<QLabel *>("page");
        const auto direct = trackOutcome(m_router->pushPage(page("pathless")));
        // Removes the page at the bottom while another stands on it. The upper one isn't kept: its
        // push ends and the router goes back to "/".
        delete login;
        QCoreApplication::processEvents();
        QVERIFY(direct->done);
        QCOMPARE(m_router->location(), QString("/"));
        QCOMPARE(shown(), QString("home"));
        QVERIFY(!m_router->canPop());
    }

    void aBuilderThatNavigatesWins_data()
    {
        QTest::addColumn<bool>("push");
        QTest::newRow("go") << false;
        QTest::newRow("push") << true;
    }

    void aBuilderThatNavigatesWins()
    {
        QFETCH(bool, push);
        std::shared_ptr<RouteOutcome> outcome;
        if (push)
            outcome = trackOutcome(m_router->push("/bounce"));
        else
            m_router->go("/bounce");
        // The go("/teams") made inside the builder stands, and the page "bounce" that the builder
        // returned afterwards isn't shown.
        QCOMPARE(m_router->location(), QString("/teams"));
        QCOMPARE(shown(), QString("teams"));
        QVERIFY(!m_router->canPop());
        if (outcome) {
            // The push asked for a page that didn't make it onto the stack, so it ends without a
            // value instead of waiting.
            QVERIFY(outcome->done);
            QVERIFY(!outcome->value.has_value());
        }
    }

    void aRouterWhoseFirstPageFailsShowsTheErrorPageAndLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<bool>("redirectThrows");
        QTest::addColumn<bool>("frameThrows");
        QTest::newRow("page") << "/broken" << false << false;
        QTest::newRow("redirect") << "/" << true << false;
        QTest::newRow("shell frame") << "/" << false << true;
    }

    void aRouterWhoseFirstPageFailsShowsTheErrorPageAndLeavesNothingBehind()
    {
        QFETCH(QString, initial);
        QFETCH(bool, redirectThrows);
        QFETCH(bool, frameThrows);
        // Removes the router made by init(). The faults must be set before the next one is
        // constructed, as its constructor already goes to the initial location.
        m_router.reset();
        m_redirectThrows = redirectThrows;
        m_frameThrows = frameThrows;
        RouterConfig withInitial = config();
        withInitial.initialLocation = initial;
        // The constructor must turn a failing page, guard or frame into an error page, and not let
        // the exception out.
        QVERIFY_THROWS_NO_EXCEPTION(m_router = std::make_unique<Router>(withInitial));
        QCOMPARE(shown(), "page error for location: " + initial);
        QCOMPARE(m_router->location(), initial);

        QPointer<QWidget> view = m_router->view();
        m_router.reset();
        flushDeletions();
        QVERIFY(!view);
        m_refresh.notifyListeners(); // nobody listens any more
    }

    void aPageThatFailsShowsTheErrorPageAndEndsThePushes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("go") << "go";
        QTest::newRow("push") << "push";
        QTest::newRow("replace") << "replace";
        QTest::newRow("guard on refresh") << "refresh";
        QTest::newRow("guard on pop") << "pop";
        QTest::newRow("shell frame after teardown") << "frame";
    }

    void aPageThatFailsShowsTheErrorPageAndEndsThePushes()
    {
        QFETCH(QString, how);
        m_router->go("/teams");
        const auto below = trackOutcome(m_router->push("/login"));
        // The stack now holds a shell page, a page outside the shell and another shell page, so a
        // failure has to clear both kinds.
        const auto top = trackOutcome(m_router->push("/teams/5"));
        QString failed = "/broken";
        if (how == "go") {
            m_router->go("/broken");
        } else if (how == "push") {
            const auto pushed = trackOutcome(m_router->push("/broken"));
            // The failed push ends like the ones under it and doesn't wait for the error page.
            QVERIFY(pushed->done);
        } else if (how == "replace") {
            m_router->replace("/broken");
        } else if (how == "refresh") {
            // From now on the guard sends the page on top to "/broken", but the router doesn't
            // notice until the refresh.
            m_brokenPath = "/teams/5";
            m_refresh.notifyListeners();
        } else if (how == "pop") {
            // Covers "/teams/5", so that the pop below uncovers it and the guard sends it to the
            // failing page.
            const auto pushed = trackOutcome(m_router->push("/teams/1"));
            m_brokenPath = "/teams/5";
            QVERIFY(m_router->pop(7));
            QVERIFY(pushed->done);
            // The popped page's value arrives although the page uncovered after it fails.
            QCOMPARE(std::any_cast<int>(pushed->value), 7);
        } else {
            // Leaving the shell drops its frame, so going back to "/teams" has to build a new one.
            // That build throws when the pages over "/login" have already been taken down.
            m_router->go("/login");
            const auto overLogin = trackOutcome(m_router->push("/register"));
            m_frameThrows = true;
            m_router->go("/teams");
            QVERIFY(overLogin->done);
            failed = "/teams";
        }
        QCOMPARE(shown(), "page error for location: " + failed);
        QCOMPARE(m_router->location(), failed);
        QVERIFY(below->done);
        QVERIFY(top->done);
        QVERIFY(!top->value.has_value());
    }

    void aShellUpdateThatNavigatesEndsTheChangeUnderWay()
    {
        // The page the update pushes outgrows the storage of the root stack under the walk.
        bool pushed = false;
        m_onUpdate = [this, &pushed](const RouterState &) {
            // Pushes on the first update alone; a later update, such as the one a pop may cause,
            // must not push again.
            if (!std::exchange(pushed, true))
                trackOutcome(m_router->push("/register"));
        };
        const auto login = trackOutcome(m_router->push("/login"));
        QVERIFY(pushed);
        // The page pushed from within the update ends up on top of "/login", whose own push was
        // still under way.
        QCOMPARE(shown(), QString("register"));
        QCOMPARE(m_router->location(), QString("/register"));
        QVERIFY(m_router->pop());
        QCOMPARE(shown(), QString("login"));
        // Uncovered again by the pop, the sign-in page is still open, so its push keeps waiting.
        QVERIFY(!login->done);
    }

    void theBackArrowShowsOnlyWhenAPageCanGoBack_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<bool>("pop");
        QTest::newRow("a sign-in page after the page pushed over it") << "/login"
                                                                      << "/register" << true;
        QTest::newRow("a tab's first page after going to it") << "/teams"
                                                              << "/teams/5" << false;
        QTest::newRow("a tab's first page after a pop") << "/teams"
                                                        << "/teams/5" << true;
    }

    void theBackArrowShowsOnlyWhenAPageCanGoBack()
    {
        QFETCH(QString, start);
        QFETCH(QString, pushed);
        QFETCH(bool, pop);
        // Show events reach a page only if the view itself is visible, so this test has to show
        // it.
        m_router->view()->show();
        m_router->go(start);
        flushDeletions();
        ShowProbe probe([this] { return m_router->canPop(); });
        QWidget *first = m_router->view()->findChild<QLabel *>("page");
        QVERIFY(first);
        first->installEventFilter(&probe);
        trackOutcome(m_router->push(pushed));
        // The filter was installed after the page had first shown, and a push covers the page
        // without showing it again.
        QVERIFY(probe.canPopWhenShown == std::nullopt);
        if (pop)
            m_router->pop();
        else
            m_router->go(start);
        // The stack must be shortened before the page shows, or a back button asking at that
        // moment would still see a page to go back to.
        QCOMPARE(probe.canPopWhenShown, std::optional<bool>(false));
        first->removeEventFilter(&probe);
    }

    void aPopOrReplaceActsOnThePageShownBeforeTheDeletedPagesResolve_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("pop") << false;
        QTest::newRow("replace") << true;
    }

    void aPopOrReplaceActsOnThePageShownBeforeTheDeletedPagesResolve()
    {
        QFETCH(bool, replace);
        m_router->go("/teams");
        const auto team = trackOutcome(m_router->push("/teams/5"));
        QWidget *pathless = page("pathless");
        const auto next = std::make_shared<RouteOutcome>();
        // Once the pathless page's push resolves, its screen opens "/teams/9".
        pushAfter(m_router->pushPage(pathless), m_router.get(), "/teams/9", next);
        // The router doesn't resolve this push at once; it does so during the pop or replace
        // below, and pushAfter() then opens "/teams/9" in the middle of that call.
        delete pathless;
        if (replace) {
            m_router->replace("/teams/6");
            // The replace still hit "/teams/5", the page shown when it was called, and "/teams/9"
            // then came to stand over "/teams/6".
            QCOMPARE(shown(), QString("team 9"));
            QVERIFY(m_router->pop(1));
            // The 1 answers the push of "/teams/9". The 2 below goes to the first push, which
            // "/teams/6" took over from "/teams/5".
            QCOMPARE(std::any_cast<int>(next->value), 1);
            QCOMPARE(shown(), QString("team 6"));
            QVERIFY(m_router->pop(2));
            QCOMPARE(std::any_cast<int>(team->value), 2);
        } else {
            QVERIFY(m_router->pop(42));
            QVERIFY(team->done);
            QCOMPARE(std::any_cast<int>(team->value), 42);
            // The pop closed "/teams/5" with 42 and left "/teams/9" alone, though that page was
            // opened before pop() returned.
            QCOMPARE(shown(), QString("team 9"));
            QVERIFY(!next->done);
        }
    }

    void aPagePushedWhileTheGuardNavigatesCoversNoPageItRefuses_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("signIn");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::newRow("signed out on a shell page") << "/teams" << int(SignIn::signedOut) << "/login"
                                                    << "login";
        QTest::newRow("signed in on the sign-in page") << "/login" << int(SignIn::signedIn) << "/"
                                                       << "home";
    }

    void aPagePushedWhileTheGuardNavigatesCoversNoPageItRefuses()
    {
        QFETCH(QString, start);
        QFETCH(int, signIn);
        QFETCH(QString, location);
        QFETCH(QString, page);
        m_router->go(start);
        // The page the guard sends the user to opens a page without a path as it is built.
        std::shared_ptr<RouteOutcome> over;
        // The local variable named page hides the helper function, hence the "::". build() runs
        // this once, while the guard's navigation is still in progress.
        m_onBuild = [this, &over] { over = trackOutcome(m_router->pushPage(::page("over"))); };
        m_signIn = SignIn(signIn);
        m_refresh.notifyListeners();
        QVERIFY(over);
        QCOMPARE(m_router->location(), location);
        QCOMPARE(shown(), page);
        // The page opened during the build is ended with the pages the guard refuses, so it
        // neither stays on top nor waits.
        QVERIFY(over->done);
        QVERIFY(!m_router->canPop());
    }

    void theGuardLeavesAPageOverARedirectLoopInPlace()
    {
        m_router->go("/loop");
        const auto over = trackOutcome(m_router->pushPage(page("over")));
        // The guard has no other page to offer for a location that loops, so the refresh must not
        // rebuild the error page and take down what stands on it.
        m_refresh.notifyListeners();
        QVERIFY(!over->done);
        QCOMPARE(shown(), QString("over"));
        QCOMPARE(m_router->location(), QString("/loop"));
    }

    void theRedirectLimitBoundsTheRedirects_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("page");
        // "/old" needs a single redirect to "/teams", which a limit of 1 allows and 0 doesn't.
        QTest::newRow("one") << 1 << "teams";
        QTest::newRow("none") << 0 << "too many redirects for location: /old";
        // Behaves like 0 and not like "no limit".
        QTest::newRow("negative") << -1 << "too many redirects for location: /old";
    }

    void theRedirectLimitBoundsTheRedirects()
    {
        QFETCH(int, limit);
        QFETCH(QString, page);
        RouterConfig limited = config();
        limited.redirectLimit = limit;
        // The new router is complete before the assignment destroys the one from init(), so for a
        // moment both exist and listen to m_refresh.
        m_router = std::make_unique<Router>(limited);
        m_router->go("/old");
        QCOMPARE(shown(), page);
        // Needs no redirect, so it works under every limit, also after a navigation that was
        // refused.
        m_router->go("/teams/2");
        QCOMPARE(shown(), QString("team 2"));
    }

    void destroyingTheRouterEndsWaitingPushes()
    {
        const auto outcome = trackOutcome(m_router->push("/teams/1"));
        // The destructor itself ends the push, so the result is checked without running the event
        // loop.
        m_router.reset();
        QVERIFY(outcome->done);
        QVERIFY(!outcome->value.has_value());
    }
};

KELZA_TEST_MAIN(TestRouter)
#include "tst_router.moc"
