#include "platform/routing/router.h"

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

// The result of a page, awaited through a named awaiter: GCC 12 mishandles temporaries
// with destructors inside co_await expressions.
QCoro::Task<std::any> waitFor(std::shared_ptr<PopCompletion> completion)
{
    PopCompletion::Awaiter awaiter{completion.get()};
    std::any value = co_await awaiter;
    co_return value;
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
    go(m_config.initialLocation);
}

Router::~Router()
{
    if (m_refresh)
        m_refresh->removeListener(m_refreshListener);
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
    for (const auto &completion : pending) {
        if (completion)
            completion->complete();
    }
    m_root.clear();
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
    QString current = location;
    for (int redirects = 0;; ++redirects) {
        Target target{RouterState::forLocation(current, extra)};
        std::optional<QString> next;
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
        if (redirects == m_config.redirectLimit) {
            target.route = nullptr;
            target.error = QStringLiteral("too many redirects for location: ") + location;
            return target;
        }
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
    try {
        widget = target.route->route.builder(target.state);
    } catch (const InvalidRouteArgument &) {
        // A path whose argument is unreadable leads to no page.
    }
    if (!widget)
        return notFound(target.state, QStringLiteral("no routes for location: ") + target.state.location);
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

Router::Shell Router::makeShell(int index, Page page)
{
    auto *navigator = new QStackedWidget;
    navigator->addWidget(page.widget);
    QWidget *frame = m_shells.at(index).builder(*page.state, navigator);
    if (!navigator->parent())
        navigator->setParent(frame);
    watchLifetime(frame);
    return Shell{index, frame, navigator, {std::move(page)}};
}

void Router::go(const QString &location, std::any extra)
{
    if (isClosed())
        return;
    dropGone();
    showOnly(resolve(location, std::move(extra)));
}

bool Router::showsPath(const Page &page, const Target &target)
{
    return target.route && page.state && page.state->path == target.state.path;
}

void Router::showOnly(const Target &target)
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
            abandon(*built);
            return;
        }
        findKept();
        if (keepRootPage || keepFirst) {
            abandon(*built);
            built.reset();
        }
    }
    Completions torn;
    while (m_root.size() > (shell || keepRootPage ? 1u : 0u)) {
        discard(m_root.back(), torn);
        m_root.pop_back();
    }
    if (keepRootPage) {
        rootPage->state = target.state;
        afterChange(torn);
        return;
    }
    if (shell) {
        while (shell->pages.size() > (keepFirst ? 1u : 0u)) {
            discard(shell->pages.back(), torn);
            shell->pages.pop_back();
        }
        if (keepFirst) {
            shell->pages.front().state = target.state;
            afterChange(torn);
            return;
        }
    }
    if (!built)
        built = build(target);
    if (built->notFound) {
        showAlone(std::move(*built), std::move(torn));
        return;
    }
    pushBuilt(std::move(built->page), built->shell);
    afterChange(torn);
}

void Router::showAlone(Built built, Completions torn)
{
    while (!m_root.empty()) {
        discard(m_root.back(), torn);
        m_root.pop_back();
    }
    watchLifetime(built.page.widget);
    appendToRoot(std::move(built.page));
    afterChange(torn);
}

QCoro::Task<std::any> Router::push(QString location, std::any extra)
{
    if (isClosed())
        co_return std::any();
    dropGone();
    const quint64 navigation = ++m_navigation;
    std::shared_ptr<PopCompletion> completion;
    Built built = build(resolve(location, std::move(extra)));
    if (m_navigation != navigation) {
        abandon(built);
        co_return std::any();
    }
    if (built.notFound) {
        showAlone(std::move(built));
        completion = std::make_shared<PopCompletion>();
        completion->complete();
    } else {
        completion = built.page.completion;
        pushBuilt(std::move(built.page), built.shell);
        afterChange({});
    }
    co_return co_await waitFor(completion);
}

QCoro::Task<std::any> Router::pushPage(QWidget *page)
{
    if (isClosed()) {
        if (page)
            page->deleteLater();
        co_return std::any();
    }
    dropGone();
    ++m_navigation;
    const auto *shell = m_root.empty() ? nullptr : std::get_if<Shell>(&m_root.back());
    const auto completion = std::make_shared<PopCompletion>();
    pushBuilt(Page{page, std::nullopt, completion}, shell ? shell->index : -1);
    afterChange({});
    co_return co_await waitFor(completion);
}

void Router::replace(const QString &location, std::any extra)
{
    if (isClosed())
        return;
    dropGone();
    const quint64 navigation = ++m_navigation;
    Built built = build(resolve(location, std::move(extra)));
    if (m_navigation != navigation) {
        abandon(built);
        return;
    }
    if (built.notFound) {
        showAlone(std::move(built));
        return;
    }
    Completions torn;
    if (std::shared_ptr<PopCompletion> replaced = removeTop(torn))
        built.page.completion = std::move(replaced);
    pushBuilt(std::move(built.page), built.shell);
    afterChange(torn);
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

bool Router::pop(std::any value)
{
    if (isClosed())
        return false;
    dropGone();
    if (!canPop())
        return false;
    ++m_navigation;
    Completions torn;
    const std::shared_ptr<PopCompletion> popped = removeTop(torn);
    afterChange(torn);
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
    dropGone();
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
    if (target.state.location != m_location)
        go(target.state.location, target.state.extra);
}

void Router::abandon(Built &built)
{
    if (built.page.widget)
        built.page.widget->deleteLater();
    if (built.page.completion)
        built.page.completion->complete();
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
        QMetaObject::invokeMethod(this, &Router::dropGone, Qt::QueuedConnection);
}

void Router::dropGone()
{
    // A page deleted by anybody but the router leaves its stack, and its push resolves with nothing.
    const auto gone = [](const QPointer<QWidget> &widget) { return !widget; };
    Completions torn;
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
                removeFromStack(shell->frame);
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
    if (!changed)
        return;
    ++m_navigation;
    if (isClosed()) {
        // The view went away with its pages: nothing is left to show.
        m_root.clear();
        for (const auto &completion : torn)
            completion->complete();
        return;
    }
    // The bottom page is gone: start over.
    const auto *bottomShell = m_root.empty() ? nullptr : std::get_if<Shell>(&m_root.front());
    const Page *bottom = m_root.empty() ? nullptr
        : bottomShell                   ? &bottomShell->pages.front()
                                        : &std::get<Page>(m_root.front());
    if (!bottom || !bottom->state) {
        go(m_config.initialLocation);
        for (const auto &completion : torn)
            completion->complete();
        return;
    }
    afterChange(torn);
    guardShownPage();
}

void Router::pushBuilt(Page page, int shell)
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
    appendToRoot(makeShell(shell, std::move(page)));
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
    removeFromStack(page.widget);
}

void Router::discard(RootEntry &entry, Completions &torn)
{
    if (auto *shell = std::get_if<Shell>(&entry)) {
        for (Page &page : shell->pages)
            discard(page, torn);
        removeFromStack(shell->frame);
    } else {
        discard(std::get<Page>(entry), torn);
    }
}

void Router::afterChange(const Completions &torn)
{
    for (const RootEntry &entry : m_root) {
        const auto *shell = std::get_if<Shell>(&entry);
        if (!shell)
            continue;
        shell->navigator->setCurrentWidget(shell->pages.back().widget);
        const ShellRoute &route = m_shells.at(shell->index);
        if (!route.update)
            continue;
        for (auto page = shell->pages.rbegin(); page != shell->pages.rend(); ++page) {
            if (page->state) {
                route.update(shell->frame, *page->state);
                break;
            }
        }
    }
    if (!m_root.empty())
        m_view->setCurrentWidget(std::visit([](const auto &e) { return widgetOf(e); }, m_root.back()));

    const Page *top = topRoutedPage();
    const QString location = top ? top->state->location : QString();
    if (location != m_location) {
        m_location = location;
        Q_EMIT locationChanged(m_location);
    }
    for (const auto &completion : torn)
        completion->complete();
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
