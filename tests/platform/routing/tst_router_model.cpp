// Drives a router with seeded random sequences of navigations while the sign-in state changes,
// checking it after every step.
//
// A fixed set of seeds runs in CI. For a long run:
//   KELZA_MODEL_RUNS=100000 tst_router_model      random seeds; the seed of a failure is printed
//   KELZA_MODEL_SEED=1234 tst_router_model        replays one seed

#include "platform/routing/listenable.h"
#include "platform/routing/not_found_page.h"
#include "platform/routing/router.h"
#include "support/model_runs.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

using namespace kelza;

namespace {

constexpr int fixedSequences = 150;
constexpr int stepsPerSequence = 60;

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

class RefreshSource : public Listenable
{
public:
    using Listenable::notifyListeners;
};

// What a push resolved with, and how often.
struct Outcome
{
    int id = 0;
    int resolutions = 0;
    std::any value;
    std::optional<int> expected; // the value popped to its page
};

QCoro::Task<> collect(QCoro::Task<std::any> task, std::shared_ptr<Outcome> outcome, QPointer<Router> router,
                      std::shared_ptr<bool> navigateAfter)
{
    outcome->value = co_await std::move(task);
    ++outcome->resolutions;
    // A screen that navigates once its pushed page answered, while the router may be going away.
    if (*navigateAfter && router)
        router->go(QStringLiteral("/teams"));
}

const QStringList locations = {"/",        "/teams", "/teams/1", "/teams/2", "/login",      "/register",
                               "/nowhere", "/old",   "/bounce",  "/teams/x", "/teams?tab=2"};

class RouterModel : public test::ModelSequence
{
public:
    explicit RouterModel(quint32 seed)
        : ModelSequence(seed)
    { }

    QString run()
    {
        m_router = std::make_unique<Router>(config());
        for (int step = 0; step < stepsPerSequence && !failed(); ++step) {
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
        m_widgets.emplace_back(label);
        m_lastBuilt = label;
        return label;
    }

    RouterConfig config()
    {
        const auto pageFor = [this](const RouterState &state) { return makePage(state.location, state.path); };
        ShellRoute shell;
        shell.builder = [this](const RouterState &, QWidget *navigator) {
            auto *frame = new QWidget;
            (new QVBoxLayout(frame))->addWidget(navigator);
            m_widgets.emplace_back(frame);
            return frame;
        };
        shell.routes = {
            Route{"/", pageFor, {}},
            Route{"/teams", pageFor, {}},
            Route{"/teams/:id",
                  [this](const RouterState &state) {
                      state.intParameter("id");
                      return makePage(state.location, state.path);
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
        config.routes = {Route{"/login", pageFor, {}}, Route{"/register", pageFor, {}}, shell};
        config.redirect = [this](const RouterState &state) { return guard(m_signIn, state); };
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

    std::shared_ptr<Outcome> track(QCoro::Task<std::any> task)
    {
        auto outcome = std::make_shared<Outcome>();
        outcome->id = int(m_outcomes.size());
        m_outcomes.push_back(outcome);
        collect(std::move(task), outcome, m_router.get(), m_navigateAfter);
        return outcome;
    }

    void tag(QWidget *page, const std::shared_ptr<Outcome> &outcome)
    {
        if (page && outcome && outcome->resolutions == 0)
            page->setProperty("outcome", outcome->id);
    }

    std::shared_ptr<Outcome> outcomeOf(QWidget *page) const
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
        } else if (what < 88) {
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
            delete page;
            // The router drops it at the next turn, or at the next navigation, whichever comes first.
            m_settled = chance(50);
            if (m_settled)
                QCoreApplication::processEvents();
            return;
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
        if (const auto redirect = guard(m_signIn, state))
            fail(QStringLiteral("%1 shown while the guard sends it to %2").arg(location, *redirect));
        QWidget *shown = shownPage();
        if (!shown)
            fail(QStringLiteral("no single page shown at %1").arg(location));
        else if (const QString path = shown->property("path").toString(); !path.isEmpty() && path != state.path)
            fail(QStringLiteral("the page of %1 shown at %2").arg(path, location));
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
    RefreshSource m_refresh;
    std::unique_ptr<Router> m_router;
    std::vector<QPointer<QWidget>> m_widgets;
    QPointer<QWidget> m_lastBuilt;
    std::vector<std::shared_ptr<Outcome>> m_outcomes;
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
        test::runModelSequences("router", fixedSequences, [](quint32 seed) { return RouterModel(seed).run(); });
    }
};

QTEST_MAIN(TestRouterModel)
#include "tst_router_model.moc"
