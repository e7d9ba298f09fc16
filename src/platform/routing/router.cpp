#include "platform/routing/router.h"

#include "platform/async/exception_description.h"
#include "platform/routing/back_guard.h"
#include "platform/routing/not_found_page.h"
#include "platform/routing/pop_completion.h"

#include <QStackedWidget>

#include <algorithm>

namespace kelza {
namespace {

QWidget *widgetOf(const auto &entry)
{
    if constexpr (requires { entry.frame; })
        return entry.frame;
    else
        return entry.widget;
}

void removeFromStack(QWidget *widget)
{
    if (!widget)
        return;
    if (auto *stack = qobject_cast<QStackedWidget *>(widget->parentWidget()))
        stack->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

// The result of a page, awaited through a named awaiter: GCC 12 destroys twice an aggregate
// temporary of a full-expression holding co_await.
QCoro::Task<std::any> waitFor(std::shared_ptr<PopCompletion> completion)
{
    PopCompletion::Awaiter awaiter{completion.get()};
    std::any value = co_await awaiter;
    co_return value;
}

void completeAll(const std::vector<std::shared_ptr<PopCompletion>> &completions)
{
    for (const auto &completion : completions) {
        if (completion)
            completion->complete();
    }
}

QString pageError(const QString &location)
{
    return QStringLiteral("page error for location: ") + location;
}

} // namespace

Router::Router(RouterConfig config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_view(new QStackedWidget)
    , m_refresh(m_config.refreshListenable)
{
    for (const RouteEntry &entry : std::as_const(m_config.routes)) {
        if (const auto *route = std::get_if<Route>(&entry)) {
            m_routes.push_back({*route, RouteTemplate(route->path), -1});
            continue;
        }
        const auto &shell = std::get<ShellRoute>(entry);
        m_shells.push_back(shell);
        for (const Route &route : shell.routes)
            m_routes.push_back({route, RouteTemplate(route.path), int(m_shells.size()) - 1});
    }
    if (m_refresh)
        m_refreshListener = m_refresh->addListener([this] { refresh(); });
    try {
        go(m_config.initialLocation);
    } catch (...) {
        // Nothing may keep this object once its construction failed.
        close();
        throw;
    }
}

Router::~Router()
{
    close();
}

void Router::close()
{
    if (m_refresh)
        m_refresh->removeListener(m_refreshListener);
    m_refresh = nullptr;
    // Waiting pushes resume with no result while the router is still whole; whatever navigation
    // they ask for from now on does nothing.
    m_closing = true;
    Completions pending;
    for (RootEntry &entry : m_root) {
        std::visit(
            [&pending](auto &e) {
                if constexpr (requires { e.pages; }) {
                    for (Page &page : e.pages)
                        pending.push_back(std::exchange(page.completion, {}));
                } else {
                    pending.push_back(std::exchange(e.completion, {}));
                }
            },
            entry);
    }
    completeAll(pending);
    m_root.clear();
    m_leaving.clear();
    delete m_view;
}

QWidget *Router::view() const
{
    return m_view;
}

QString Router::location() const
{
    return m_location;
}

const RouterState &Router::state() const
{
    static const RouterState none;
    const Page *page = topRoutedPage();
    return page ? *page->state : none;
}

Router::Target Router::resolve(const QString &location, std::any extra) const
{
    // A location that leads nowhere keeps the location asked for: the guard, run again on it, finds
    // the same error.
    const auto failure = [&location, &extra](const QString &error) {
        return Target{RouterState::forLocation(location, extra), nullptr, error};
    };
    QString current = location;
    for (int redirects = 0;; ++redirects) {
        Target target{RouterState::forLocation(current, extra)};
        std::optional<QString> next;
        try {
            if (m_config.redirect)
                next = m_config.redirect(target.state);
            if (!next || *next == current) {
                target.route = match(target.state.path, target.state.pathParameters);
                if (!target.route) {
                    target.error = QStringLiteral("no routes for location: ") + current;
                    return target;
                }
                next = target.route->route.redirect ? target.route->route.redirect(target.state) : std::nullopt;
                if (!next || *next == current)
                    return target;
            }
        } catch (...) {
            qWarning("kelza: a redirect threw %s", qPrintable(describeCurrentException()));
            Target failed = failure(pageError(location));
            failed.redirectFailed = true;
            return failed;
        }
        if (redirects >= m_config.redirectLimit)
            return failure(QStringLiteral("too many redirects for location: ") + location);
        current = *next;
    }
}

const Router::FlatRoute *Router::match(const QString &path, QHash<QString, QString> &parameters) const
{
    for (const FlatRoute &route : m_routes) {
        if (std::optional<QHash<QString, QString>> bound = route.pathTemplate.match(path)) {
            parameters = std::move(*bound);
            return &route;
        }
    }
    return nullptr;
}

Router::Built Router::build(const Target &target)
{
    if (!target.route || !target.route->route.builder)
        return notFound(target.state, target.error);
    QWidget *widget = nullptr;
    QString error = QStringLiteral("no routes for location: ") + target.state.location;
    try {
        widget = target.route->route.builder(target.state);
    } catch (const InvalidRouteArgument &) {
        // A path whose argument is unreadable leads to no page.
    } catch (...) {
        qWarning("kelza: the page of %s threw %s", qPrintable(target.route->route.path),
                 qPrintable(describeCurrentException()));
        error = pageError(target.state.location);
    }
    if (!widget)
        return notFound(target.state, error);
    return {Page{widget, target.state, std::make_shared<PopCompletion>()}, target.route->shell};
}

Router::Built Router::notFound(const RouterState &state, const QString &error)
{
    auto *page = new NotFoundPage(error);
    connect(page, &NotFoundPage::homeRequested, this, [this] { go(QStringLiteral("/")); });
    RouterState pageState = state;
    pageState.pathParameters.clear();
    return {Page{page, pageState, std::make_shared<PopCompletion>()}, -1, true};
}

std::optional<Router::Shell> Router::makeShell(int index, Page &page)
{
    auto *navigator = new QStackedWidget;
    navigator->addWidget(page.widget);
    QWidget *frame = nullptr;
    try {
        frame = m_shells.at(index).builder(*page.state, navigator);
    } catch (...) {
        qWarning("kelza: a shell frame threw %s", qPrintable(describeCurrentException()));
        // The page goes with its navigator.
        delete navigator;
        return std::nullopt;
    }
    if (!navigator->parent())
        navigator->setParent(frame);
    watchLifetime(frame);
    return Shell{index, frame, navigator, {std::move(page)}};
}

void Router::go(const QString &location, std::any extra)
{
    if (isClosed())
        return;
    // The whole stack is replaced: no need to start over first.
    Completions gone;
    if (removeGone(gone))
        ++m_navigation;
    showOnly(resolve(location, std::move(extra)), std::move(gone));
}

bool Router::showsPath(const Page &page, const Target &target)
{
    return target.route && page.state && page.state->path == target.state.path;
}

void Router::showOnly(const Target &target, Completions torn)
{
    const quint64 navigation = ++m_navigation;
    // What already shows the target stays: the shell around it, and a page of the same path.
    Shell *shell = nullptr;
    Page *rootPage = nullptr;
    bool keepRootPage = false;
    bool keepFirst = false;
    const auto findKept = [&] {
        shell = m_root.empty() ? nullptr : std::get_if<Shell>(&m_root.front());
        if (shell && (!target.route || target.route->shell != shell->index))
            shell = nullptr;
        rootPage = m_root.empty() ? nullptr : std::get_if<Page>(&m_root.front());
        keepRootPage = rootPage && showsPath(*rootPage, target) && target.route->shell < 0;
        keepFirst = shell && showsPath(shell->pages.front(), target);
    };
    findKept();
    // The new page is built while the old ones still stand: a builder that navigates wins.
    std::optional<Built> built;
    if (!keepRootPage && !keepFirst) {
        built = build(target);
        if (m_navigation != navigation) {
            abandon(*built, std::move(torn));
            return;
        }
        findKept();
        if (keepRootPage || keepFirst) {
            abandon(*built, {});
            built.reset();
        }
    }
    while (m_root.size() > (shell || keepRootPage ? 1u : 0u)) {
        discard(m_root.back(), torn);
        m_root.pop_back();
    }
    if (keepRootPage) {
        rootPage->state = target.state;
        afterChange(std::move(torn));
        return;
    }
    if (shell) {
        while (shell->pages.size() > (keepFirst ? 1u : 0u)) {
            discard(shell->pages.back(), torn);
            shell->pages.pop_back();
        }
        if (keepFirst) {
            shell->pages.front().state = target.state;
            afterChange(std::move(torn));
            return;
        }
    }
    if (!built)
        built = build(target);
    if (built->notFound)
        showAlone(std::move(*built), torn);
    else
        pushBuilt(std::move(built->page), built->shell, torn);
    afterChange(std::move(torn));
}

void Router::showAlone(Built built, Completions &torn)
{
    while (!m_root.empty()) {
        discard(m_root.back(), torn);
        m_root.pop_back();
    }
    watchLifetime(built.page.widget);
    appendToRoot(std::move(built.page));
}

QCoro::Task<std::any> Router::push(QString location, std::any extra)
{
    if (isClosed())
        co_return std::any();
    Completions torn;
    dropGone(torn);
    const quint64 navigation = ++m_navigation;
    std::shared_ptr<PopCompletion> completion;
    Built built = build(resolve(location, std::move(extra)));
    if (m_navigation != navigation) {
        abandon(built, std::move(torn));
        co_return std::any();
    }
    if (built.notFound) {
        showAlone(std::move(built), torn);
        completion = std::make_shared<PopCompletion>();
        completion->complete();
    } else {
        completion = built.page.completion;
        pushBuilt(std::move(built.page), built.shell, torn);
    }
    afterChange(std::move(torn));
    co_return co_await waitFor(completion);
}

QCoro::Task<std::any> Router::pushPage(QWidget *page)
{
    if (isClosed()) {
        if (page)
            page->deleteLater();
        co_return std::any();
    }
    Completions torn;
    dropGone(torn);
    ++m_navigation;
    const auto *shell = m_root.empty() ? nullptr : std::get_if<Shell>(&m_root.back());
    const auto completion = std::make_shared<PopCompletion>();
    pushBuilt(Page{page, std::nullopt, completion}, shell ? shell->index : -1, torn);
    afterChange(std::move(torn));
    // The page covered may be one the redirect no longer lets through: pushed by the page the
    // redirect's own navigation was building, this push ended that navigation.
    guardShownPage();
    co_return co_await waitFor(completion);
}

void Router::replace(const QString &location, std::any extra)
{
    if (isClosed())
        return;
    Completions torn;
    dropGone(torn);
    const quint64 navigation = ++m_navigation;
    Built built = build(resolve(location, std::move(extra)));
    if (m_navigation != navigation) {
        abandon(built, std::move(torn));
        return;
    }
    if (built.notFound) {
        showAlone(std::move(built), torn);
    } else {
        if (std::shared_ptr<PopCompletion> replaced = removeTop(torn))
            built.page.completion = std::move(replaced);
        pushBuilt(std::move(built.page), built.shell, torn);
    }
    afterChange(std::move(torn));
}

bool Router::canPop() const
{
    // As the stack will be once the pages deleted meanwhile are dropped (at the next turn or
    // navigation): a bottom page that is gone makes the router start over.
    std::vector<const Page *> pages;
    for (const RootEntry &entry : m_root) {
        if (const auto *shell = std::get_if<Shell>(&entry)) {
            for (const Page &page : shell->pages) {
                if (shell->frame && page.widget)
                    pages.push_back(&page);
            }
        } else if (const Page &page = std::get<Page>(entry); page.widget) {
            pages.push_back(&page);
        }
    }
    return pages.size() > 1 && pages.front()->state;
}

QString Router::upLocation() const
{
    if (isClosed() || m_root.empty())
        return {};
    const auto *shell = std::get_if<Shell>(&m_root.back());
    if (!shell || !shell->frame)
        return {};
    const ShellRoute &route = m_shells[std::size_t(shell->index)];
    return route.up ? route.up(shell->frame) : QString();
}

bool Router::back()
{
    if (isClosed())
        return false;
    auto *guard = dynamic_cast<BackGuard *>(topWidget());
    if (guard && guard->takeBack())
        return true;
    if (!canGoBack())
        return false;
    // A page with edits may keep itself open to ask first.
    if (guard && !guard->mayGoBack())
        return false;
    if (pop())
        return true;
    go(upLocation());
    return true;
}

bool Router::canGoBack() const
{
    return canPop() || !upLocation().isEmpty();
}

bool Router::pop(std::any value)
{
    if (isClosed())
        return false;
    // The page closed is the top one once the deleted pages are dropped: their pushes resolve
    // after it, so that an awaiter that navigates cannot slip a page in under this pop.
    Completions torn;
    const bool dropped = dropGone(torn);
    if (!canPop()) {
        if (dropped) {
            afterChange(std::move(torn));
            guardShownPage();
        }
        return false;
    }
    ++m_navigation;
    const std::shared_ptr<PopCompletion> popped = removeTop(torn);
    afterChange(std::move(torn));
    // The page now shown may be one the redirect no longer lets through.
    guardShownPage();
    if (popped)
        popped->complete(std::move(value));
    return true;
}

void Router::refresh()
{
    if (isClosed())
        return;
    Completions gone;
    if (dropGone(gone))
        afterChange(std::move(gone));
    guardShownPage();
}

bool Router::isClosed() const
{
    return m_closing || !m_view;
}

void Router::guardShownPage()
{
    if (isClosed() || !topRoutedPage())
        return;
    const Target target = resolve(m_location, state().extra);
    // A redirect that fails lets nothing through: the error page replaces the page shown.
    if (target.redirectFailed || target.state.location != m_location)
        go(target.state.location, target.state.extra);
}

void Router::abandon(Built &built, Completions torn)
{
    if (built.page.widget)
        built.page.widget->deleteLater();
    torn.push_back(built.page.completion);
    completeAll(torn);
}

void Router::watchLifetime(QWidget *widget)
{
    if (widget)
        connect(widget, &QObject::destroyed, this, &Router::widgetDestroyed);
}

void Router::widgetDestroyed()
{
    // Dropped once the deletion is over: it may be part of the deletion of the view or a frame.
    if (!m_closing)
        QMetaObject::invokeMethod(this, &Router::settleGone, Qt::QueuedConnection);
}

void Router::settleGone()
{
    Completions gone;
    if (isClosed()) {
        // The view went away with its pages: nothing is left to show.
        removeGone(gone);
        m_root.clear();
        completeAll(gone);
        return;
    }
    if (dropGone(gone)) {
        afterChange(std::move(gone));
        guardShownPage();
    }
}

bool Router::dropGone(Completions &gone)
{
    const bool removed = removeGone(gone);
    if (removed)
        ++m_navigation;
    // The bottom page is gone, or a page builder that pushed a page without a path while the
    // router started over left it at the bottom: start over.
    const auto *bottomShell = m_root.empty() ? nullptr : std::get_if<Shell>(&m_root.front());
    const Page *bottom = m_root.empty() ? nullptr
        : bottomShell                   ? &bottomShell->pages.front()
                                        : &std::get<Page>(m_root.front());
    if (!bottom || !bottom->state) {
        showOnly(resolve(m_config.initialLocation, {}), std::exchange(gone, {}));
        return false;
    }
    return removed;
}

bool Router::removeGone(Completions &torn)
{
    // A page deleted by anybody but the router leaves its stack, and its push resolves with nothing.
    const auto gone = [](const QPointer<QWidget> &widget) { return !widget; };
    bool changed = false;
    for (auto entry = m_root.begin(); entry != m_root.end();) {
        bool remove = false;
        if (auto *shell = std::get_if<Shell>(&*entry)) {
            const bool frameGone = gone(shell->frame);
            for (auto page = shell->pages.begin(); page != shell->pages.end();) {
                if (!frameGone && !gone(page->widget)) {
                    ++page;
                    continue;
                }
                if (page->completion)
                    torn.push_back(std::exchange(page->completion, {}));
                page = shell->pages.erase(page);
                changed = true;
            }
            remove = shell->pages.empty();
            if (remove && !frameGone)
                m_leaving.push_back(shell->frame);
        } else if (Page &page = std::get<Page>(*entry); gone(page.widget)) {
            if (page.completion)
                torn.push_back(std::exchange(page.completion, {}));
            remove = true;
        }
        if (remove) {
            entry = m_root.erase(entry);
            changed = true;
        } else {
            ++entry;
        }
    }
    return changed;
}

void Router::pushBuilt(Page page, int shell, Completions &torn)
{
    watchLifetime(page.widget);
    if (shell < 0) {
        appendToRoot(std::move(page));
        return;
    }
    auto *top = m_root.empty() ? nullptr : std::get_if<Shell>(&m_root.back());
    if (top && top->index == shell) {
        top->navigator->addWidget(page.widget);
        top->pages.push_back(std::move(page));
        return;
    }
    if (std::optional<Shell> frame = makeShell(shell, page)) {
        appendToRoot(std::move(*frame));
        return;
    }
    // The frame failed: the error page shows alone, and the page's push resolves with nothing.
    torn.push_back(std::exchange(page.completion, {}));
    const RouterState state = *page.state;
    showAlone(notFound(state, pageError(state.location)), torn);
}

void Router::appendToRoot(RootEntry entry)
{
    m_view->addWidget(std::visit([](const auto &e) { return widgetOf(e); }, entry));
    m_root.push_back(std::move(entry));
}

std::shared_ptr<PopCompletion> Router::removeTop(Completions &torn)
{
    if (m_root.empty())
        return {};
    std::shared_ptr<PopCompletion> completion;
    if (auto *shell = std::get_if<Shell>(&m_root.back())) {
        Page page = std::move(shell->pages.back());
        shell->pages.pop_back();
        completion = std::exchange(page.completion, {});
        discard(page, torn);
        if (!shell->pages.empty())
            return completion;
    } else {
        completion = std::exchange(std::get<Page>(m_root.back()).completion, {});
    }
    discard(m_root.back(), torn);
    m_root.pop_back();
    return completion;
}

void Router::discard(Page &page, Completions &torn)
{
    if (page.completion)
        torn.push_back(std::exchange(page.completion, {}));
    m_leaving.push_back(page.widget);
}

void Router::discard(RootEntry &entry, Completions &torn)
{
    if (auto *shell = std::get_if<Shell>(&entry)) {
        for (Page &page : shell->pages)
            discard(page, torn);
        m_leaving.push_back(shell->frame);
    } else {
        discard(std::get<Page>(entry), torn);
    }
}

void Router::afterChange(Completions torn)
{
    // A page shown, a frame told or a listener of the location may navigate: that navigation then
    // does what is left of this one, and the stack may have changed under it.
    const quint64 navigation = m_navigation;
    const auto navigated = [this, navigation] { return m_navigation != navigation || isClosed(); };
    // The pages that stay are shown first: a page revealed sees the stack as it now stands.
    for (std::size_t index = 0; index < m_root.size() && !navigated(); ++index) {
        if (const auto *shell = std::get_if<Shell>(&m_root[index]))
            shell->navigator->setCurrentWidget(shell->pages.back().widget);
    }
    if (!navigated() && !m_root.empty())
        m_view->setCurrentWidget(std::visit([](const auto &e) { return widgetOf(e); }, m_root.back()));
    for (std::size_t index = 0; index < m_root.size() && !navigated(); ++index) {
        const auto *shell = std::get_if<Shell>(&m_root[index]);
        const ShellRoute *route = shell ? &m_shells.at(shell->index) : nullptr;
        if (!route || !route->update)
            continue;
        const auto page = std::find_if(shell->pages.rbegin(), shell->pages.rend(),
                                       [](const Page &page) { return page.state.has_value(); });
        if (page != shell->pages.rend()) {
            // Copies: the update may navigate and free them.
            const QPointer<QWidget> frame = shell->frame;
            const RouterState state = *page->state;
            route->update(frame, state);
        }
    }
    if (!navigated()) {
        const Page *top = topRoutedPage();
        const QString location = top ? top->state->location : QString();
        if (location != m_location) {
            m_location = location;
            Q_EMIT locationChanged(m_location);
        }
    }
    for (const QPointer<QWidget> &widget : std::exchange(m_leaving, {}))
        removeFromStack(widget);
    completeAll(torn);
}

QWidget *Router::topWidget() const
{
    for (auto entry = m_root.rbegin(); entry != m_root.rend(); ++entry) {
        if (const auto *shell = std::get_if<Shell>(&*entry)) {
            for (auto page = shell->pages.rbegin(); page != shell->pages.rend(); ++page) {
                if (page->widget)
                    return page->widget;
            }
        } else if (const Page &page = std::get<Page>(*entry); page.widget) {
            return page.widget;
        }
    }
    return nullptr;
}

const Router::Page *Router::topRoutedPage() const
{
    for (auto entry = m_root.rbegin(); entry != m_root.rend(); ++entry) {
        if (const auto *shell = std::get_if<Shell>(&*entry)) {
            for (auto page = shell->pages.rbegin(); page != shell->pages.rend(); ++page) {
                if (page->state)
                    return &*page;
            }
        } else if (const Page &page = std::get<Page>(*entry); page.state) {
            return &page;
        }
    }
    return nullptr;
}

} // namespace kelza
