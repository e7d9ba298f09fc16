// Drives a router with seeded random sequences of navigations while the sign-in state changes,
// checking it after every step. A page builder, the redirect or the shell's update may navigate in
// turn, or throw, and the shell's frame may throw.
//
// A fixed set of seeds runs in CI. For a long run:
//   KELZA_MODEL_RUNS=100000 tst_router_model      random seeds; the seed of a failure is printed
//   KELZA_MODEL_SEED=1234 tst_router_model        replays one seed

#include "platform/routing/listenable.h"
#include "platform/routing/not_found_page.h"
#include "platform/routing/router.h"
#include "support/model_runs.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace kelza;

namespace {

constexpr int routerFixedSequences = 150;
constexpr int routerStepsPerSequence = 60;

enum class SignIn { unknown, signedIn, signedOut };

bool isSignInPage(const QString &path)
{
    return path == "/login" || path == "/register";
}

// The guard of the application: nothing while the sign-in state is unknown, visitors to the
// sign-in pages, signed-in users away from them.
std::optional<QString> guard(SignIn signIn, const RouterState &state)
{
    if (signIn == SignIn::signedOut && !isSignInPage(state.path))
        return QStringLiteral("/login");
    if (signIn == SignIn::signedIn && isSignInPage(state.path))
        return QStringLiteral("/");
    return std::nullopt;
}

class RouterModelRefreshSource : public Listenable
{
public:
    using Listenable::notifyListeners;
};

// What a push resolved with, and how often.
struct RouterModelOutcome
{
    int id = 0;
    int resolutions = 0;
    std::any value;
    std::optional<int> expected; // the value popped to its page
};

QCoro::Task<> collectInRouterModel(QCoro::Task<std::any> task, std::shared_ptr<RouterModelOutcome> outcome,
                                   QPointer<Router> router, std::shared_ptr<bool> navigateAfter)
{
    outcome->value = co_await std::move(task);
    ++outcome->resolutions;
    // A screen that navigates once its pushed page answered, while the router may be going away.
    if (*navigateAfter && router)
        router->go(QStringLiteral("/teams"));
}

const QStringList locations = {"/",        "/teams", "/teams/1", "/teams/2", "/login",       "/register",
                               "/nowhere", "/old",   "/bounce",  "/teams/x", "/teams?tab=2", "/broken"};

// What the next page builder, redirect or shell update does besides its own work.
enum class Reentry {
    none,
    builderNavigates,
    redirectNavigates,
    updateNavigates,
    builderThrows,
    redirectThrows,
    frameThrows
};

bool isPageError(const QWidget *page)
{
    const auto *text = page ? page->findChild<QLabel *>("errorText") : nullptr;
    return text && text->text().startsWith("page error");
}

// Remembers, on the page, what the router said of going back when it was last shown: the back
// arrow shows by it.
class BackArrowProbe : public QObject
{
public:
    std::function<bool()> canPop;
    int deletions = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && canPop) {
            watched->setProperty("canPopWhenShown", canPop());
            watched->setProperty("deletionsWhenShown", deletions);
        }
        return QObject::eventFilter(watched, event);
    }
};

class RouterModel : public test::ModelSequence
{
public:
    explicit RouterModel(quint32 seed)
        : ModelSequence(seed)
    { }

    QString run()
    {
        m_router = std::make_unique<Router>(config());
        m_probe.canPop = [this] { return m_router && m_router->canPop(); };
        m_router->view()->show();
        for (int step = 0; step < routerStepsPerSequence && !failed(); ++step) {
            randomStep();
            checkAfterStep();
        }
        finish();
        return report();
    }

private:
    QLabel *makePage(const QString &text, const QString &path)
    {
        auto *label = new QLabel(text);
        label->setObjectName("page");
        label->setProperty("path", path);
        label->installEventFilter(&m_probe);
        m_widgets.emplace_back(label);
        m_lastBuilt = label;
        return label;
    }

    // Runs the armed move when it is `move`'s turn. A navigation made meanwhile leaves the page
    // last built by the step as it was, so that the step tags the page it built itself.
    void reenter(Reentry move)
    {
        if (m_armed != move)
            return;
        m_armed = Reentry::none;
        if (move == Reentry::builderThrows || move == Reentry::redirectThrows || move == Reentry::frameThrows)
            throw std::runtime_error("armed");
        const QPointer<QWidget> lastBuilt = m_lastBuilt;
        const QString location = locations[pick(int(locations.size()))];
        switch (pick(4)) {
        case 0:
            log("  meanwhile: go " + location);
            m_router->go(location);
            break;
        case 1: {
            log("  meanwhile: push " + location);
            const auto outcome = track(m_router->push(location));
            tag(m_lastBuilt, outcome);
            break;
        }
        case 2: {
            log("  meanwhile: push a page without a path");
            QLabel *page = makePage("pathless", QString());
            tag(page, track(m_router->pushPage(page)));
            break;
        }
        default:
            // Not a number: what it closes is not checked.
            log("  meanwhile: pop");
            m_router->pop(QStringLiteral("meanwhile"));
        }
        m_lastBuilt = lastBuilt;
    }

    RouterConfig config()
    {
        const auto pageFor = [this](const RouterState &state) {
            reenter(Reentry::builderNavigates);
            reenter(Reentry::builderThrows);
            return makePage(state.location, state.path);
        };
        ShellRoute shell;
        shell.builder = [this](const RouterState &, QWidget *navigator) {
            reenter(Reentry::frameThrows);
            auto *frame = new QWidget;
            (new QVBoxLayout(frame))->addWidget(navigator);
            m_widgets.emplace_back(frame);
            return frame;
        };
        shell.update = [this](QWidget *, const RouterState &) { reenter(Reentry::updateNavigates); };
        shell.routes = {
            Route{"/", pageFor, {}},
            Route{"/teams", pageFor, {}},
            Route{"/teams/:id",
                  [this, pageFor](const RouterState &state) {
                      state.intParameter("id");
                      return pageFor(state);
                  },
                  {}},
            Route{"/old", {}, [](const RouterState &) { return std::optional<QString>("/teams"); }},
            // A page whose builder navigates elsewhere.
            Route{"/bounce",
                  [this](const RouterState &state) {
                      m_router->go("/teams");
                      return makePage(state.location, state.path);
                  },
                  {}},
        };
        RouterConfig config;
        config.routes = {
            Route{"/login", pageFor, {}}, Route{"/register", pageFor, {}},
            Route{"/broken", [](const RouterState &) -> QWidget * { throw std::runtime_error("broken"); }, {}}, shell};
        config.redirect = [this](const RouterState &state) {
            reenter(Reentry::redirectNavigates);
            reenter(Reentry::redirectThrows);
            return guard(m_signIn, state);
        };
        config.refreshListenable = &m_refresh;
        return config;
    }

    // The page the user sees: the visible page label (or the not-found page).
    QWidget *shownPage() const
    {
        QWidget *view = m_router->view();
        for (auto *notFound : view->findChildren<NotFoundPage *>()) {
            if (notFound->isVisibleTo(view))
                return notFound;
        }
        QWidget *shown = nullptr;
        for (QLabel *label : view->findChildren<QLabel *>("page")) {
            if (label->isVisibleTo(view)) {
                if (shown)
                    return nullptr; // two pages at once
                shown = label;
            }
        }
        return shown;
    }

    // The page of the router's location: the top page but for the pages pushed without a path,
    // from the top of the router's stack of views down through the shell's navigator.
    static QWidget *topRoutedPage(QStackedWidget *stack)
    {
        for (int index = stack ? stack->count() - 1 : -1; index >= 0; --index) {
            QWidget *widget = stack->widget(index);
            if (qobject_cast<NotFoundPage *>(widget))
                return widget;
            if (widget->objectName() == "page") {
                if (!widget->property("path").toString().isEmpty())
                    return widget;
                continue;
            }
            // A shell frame.
            if (QWidget *page = topRoutedPage(widget->findChild<QStackedWidget *>()))
                return page;
        }
        return nullptr;
    }

    std::shared_ptr<RouterModelOutcome> track(QCoro::Task<std::any> task)
    {
        auto outcome = std::make_shared<RouterModelOutcome>();
        outcome->id = int(m_outcomes.size());
        m_outcomes.push_back(outcome);
        collectInRouterModel(std::move(task), outcome, m_router.get(), m_navigateAfter);
        return outcome;
    }

    void tag(QWidget *page, const std::shared_ptr<RouterModelOutcome> &outcome)
    {
        if (page && outcome && outcome->resolutions == 0)
            page->setProperty("outcome", outcome->id);
    }

    std::shared_ptr<RouterModelOutcome> outcomeOf(QWidget *page) const
    {
        if (!page)
            return {};
        const QVariant id = page->property("outcome");
        return id.isValid() ? m_outcomes[id.toInt()] : nullptr;
    }

    // The test reads the page shown to know whose result a pop or replace concerns: a page deleted
    // meanwhile must have left first.
    static void settleIf(bool settled)
    {
        if (!settled)
            QCoreApplication::processEvents();
    }

    void randomStep()
    {
        // Every navigation drops the pages deleted meanwhile first.
        const bool wasSettled = std::exchange(m_settled, true);
        const QString location = locations[pick(int(locations.size()))];
        const int what = pick(100);
        m_lastBuilt = nullptr;
        if (what < 18) {
            log("go " + location);
            m_router->go(location);
        } else if (what < 40) {
            log("push " + location);
            const auto outcome = track(m_router->push(location));
            tag(m_lastBuilt, outcome);
        } else if (what < 48) {
            log("push a page without a path");
            QLabel *page = makePage("pathless", QString());
            const auto outcome = track(m_router->pushPage(page));
            tag(page, outcome);
        } else if (what < 56) {
            log("replace with " + location);
            settleIf(wasSettled);
            const auto replaced = outcomeOf(shownPage());
            m_router->replace(location);
            tag(m_lastBuilt, replaced);
        } else if (what < 74) {
            const int value = ++m_popValues;
            settleIf(wasSettled);
            const auto top = outcomeOf(shownPage());
            log(QStringLiteral("pop with %1").arg(value));
            if (top)
                top->expected = value;
            const bool couldPop = m_router->canPop();
            const bool popped = m_router->pop(value);
            if (popped != couldPop)
                fail(QStringLiteral("pop gave %1 where canPop said %2").arg(popped).arg(couldPop));
            if (!top && popped)
                fail(QStringLiteral("pop closed a page nobody waits for"));
        } else if (what < 84) {
            const SignIn next = SignIn(pick(3));
            log(QStringLiteral("sign-in state becomes %1 and the router refreshes").arg(int(next)));
            m_signIn = next;
            m_refresh.notifyListeners();
        } else if (what < 95) {
            std::vector<QWidget *> pages;
            for (QLabel *label : m_router->view()->findChildren<QLabel *>("page"))
                pages.push_back(label);
            if (pages.empty()) {
                m_settled = wasSettled;
                return;
            }
            QWidget *page = pages[pick(int(pages.size()))];
            log("a page deletes itself: " + page->property("path").toString());
            ++m_probe.deletions;
            delete page;
            // The router drops it at the next turn, or at the next navigation, whichever comes first.
            m_settled = chance(50);
            if (m_settled)
                QCoreApplication::processEvents();
            return;
        } else if (what < 97) {
            static const QStringList names = {"none",
                                              "the next page builder navigates",
                                              "the next redirect navigates",
                                              "the next shell update navigates",
                                              "the next page builder throws",
                                              "the next redirect throws",
                                              "the next shell frame throws"};
            m_armed = Reentry(1 + pick(int(names.size()) - 1));
            log(names[int(m_armed)]);
            m_settled = wasSettled;
        } else {
            log("the event loop turns");
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void checkOutcomes()
    {
        for (const auto &outcome : m_outcomes) {
            if (outcome->resolutions > 1)
                fail(QStringLiteral("push %1 resolved %2 times").arg(outcome->id).arg(outcome->resolutions));
            if (outcome->resolutions == 0)
                continue;
            const int *value = std::any_cast<int>(&outcome->value);
            if (value && outcome->expected != *value)
                fail(QStringLiteral("push %1 received %2, popped to another page").arg(outcome->id).arg(*value));
        }
    }

    void checkAfterStep()
    {
        checkOutcomes();
        if (!m_settled)
            return;
        const QString location = m_router->location();
        const RouterState state = RouterState::forLocation(location);
        QWidget *shown = shownPage();
        // A redirect that failed shows its error page at the location asked for; a page without a
        // path may be pushed over it.
        QWidget *routed = topRoutedPage(qobject_cast<QStackedWidget *>(m_router->view()));
        if (const auto redirect = guard(m_signIn, state); redirect && !isPageError(routed))
            fail(QStringLiteral("%1 shown while the guard sends it to %2").arg(location, *redirect));
        if (!shown)
            fail(QStringLiteral("no single page shown at %1").arg(location));
        else if (const QString path = shown->property("path").toString(); !path.isEmpty() && path != state.path)
            fail(QStringLiteral("the page of %1 shown at %2").arg(path, location));
        if (!routed)
            fail(QStringLiteral("no page stands for %1").arg(location));
        else if (const QString path = routed->property("path").toString(); !path.isEmpty() && path != state.path)
            fail(QStringLiteral("the page of %1 stands for %2").arg(path, location));
        // Unless a page was deleted since, the stack is as it was when the page shown last showed.
        if (shown && shown->property("deletionsWhenShown") == m_probe.deletions &&
            shown->property("canPopWhenShown").toBool() != m_router->canPop())
            fail(QStringLiteral("at %1 the page shown was told canPop %2, the router now says %3")
                     .arg(location)
                     .arg(shown->property("canPopWhenShown").toBool())
                     .arg(m_router->canPop()));
        // A page the router let go is deleted, and a push whose page is gone has resolved.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *view = m_router->view();
        for (const auto &widget : m_widgets) {
            if (widget && !view->isAncestorOf(widget))
                fail(QStringLiteral("a page outside the router is still alive: %1")
                         .arg(widget->property("path").toString()));
        }
        for (const auto &outcome : m_outcomes) {
            if (outcome->resolutions > 0)
                continue;
            bool pageAlive = false;
            for (const auto &widget : m_widgets)
                pageAlive = pageAlive || (widget && widget->property("outcome") == outcome->id);
            if (!pageAlive)
                fail(QStringLiteral("push %1 still waits, its page is gone").arg(outcome->id));
        }
    }

    void finish()
    {
        log("the router is destroyed");
        *m_navigateAfter = true;
        m_router.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        checkOutcomes();
        for (const auto &outcome : m_outcomes) {
            if (outcome->resolutions != 1)
                fail(QStringLiteral("push %1 resolved %2 times").arg(outcome->id).arg(outcome->resolutions));
        }
        for (const auto &widget : m_widgets) {
            if (widget)
                fail(QStringLiteral("a page outlived the router: %1").arg(widget->property("path").toString()));
        }
    }

    SignIn m_signIn = SignIn::unknown;
    Reentry m_armed = Reentry::none;
    BackArrowProbe m_probe;
    RouterModelRefreshSource m_refresh;
    std::unique_ptr<Router> m_router;
    std::vector<QPointer<QWidget>> m_widgets;
    QPointer<QWidget> m_lastBuilt;
    std::vector<std::shared_ptr<RouterModelOutcome>> m_outcomes;
    std::shared_ptr<bool> m_navigateAfter = std::make_shared<bool>(false);
    int m_popValues = 0;
    bool m_settled = true;
};

} // namespace

class TestRouterModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomSequencesKeepTheGuardAndTheResults()
    {
        test::runModelSequences("router", routerFixedSequences, [](quint32 seed) { return RouterModel(seed).run(); });
    }
};

KELZA_TEST_MAIN(TestRouterModel)
#include "tst_router_model.moc"
