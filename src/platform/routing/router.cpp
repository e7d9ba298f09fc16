#include "platform/routing/router.h"

#include "platform/routing/not_found_page.h"
#include "platform/routing/pop_completion.h"

#include <QStackedWidget>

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
    Completions torn;
    for (RootEntry &entry : m_root) {
        std::visit(
            [&torn](auto &e) {
                if constexpr (requires { e.pages; }) {
                    for (Page &page : e.pages)
                        torn.push_back(page.completion);
                } else {
                    torn.push_back(e.completion);
                }
            },
            entry);
    }
    m_root.clear();
    delete m_view;
    for (const auto &completion : torn)
        completion->complete();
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
    return Shell{index, frame, navigator, {std::move(page)}};
}

void Router::go(const QString &location, std::any extra)
{
    showOnly(resolve(location, std::move(extra)));
}

bool Router::showsPath(const Page &page, const Target &target)
{
    return target.route && page.state && page.state->path == target.state.path;
}

void Router::showOnly(const Target &target)
{
    // What already shows the target stays: the shell around it, and a page of the same path.
    Completions torn;
    Shell *shell = m_root.empty() ? nullptr : std::get_if<Shell>(&m_root.front());
    if (shell && (!target.route || target.route->shell != shell->index))
        shell = nullptr;
    Page *rootPage = m_root.empty() ? nullptr : std::get_if<Page>(&m_root.front());
    const bool keepRootPage = rootPage && showsPath(*rootPage, target) && target.route->shell < 0;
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
        const bool keepFirst = showsPath(shell->pages.front(), target);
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
    Built built = build(target);
    if (built.notFound) {
        showAlone(std::move(built), std::move(torn));
        return;
    }
    pushBuilt(std::move(built.page), built.shell);
    afterChange(torn);
}

void Router::showAlone(Built built, Completions torn)
{
    while (!m_root.empty()) {
        discard(m_root.back(), torn);
        m_root.pop_back();
    }
    appendToRoot(std::move(built.page));
    afterChange(torn);
}

QCoro::Task<std::any> Router::push(QString location, std::any extra)
{
    std::shared_ptr<PopCompletion> completion;
    Built built = build(resolve(location, std::move(extra)));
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
    const auto *shell = m_root.empty() ? nullptr : std::get_if<Shell>(&m_root.back());
    const auto completion = std::make_shared<PopCompletion>();
    pushBuilt(Page{page, std::nullopt, completion}, shell ? shell->index : -1);
    afterChange({});
    co_return co_await waitFor(completion);
}

void Router::replace(const QString &location, std::any extra)
{
    Built built = build(resolve(location, std::move(extra)));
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
    if (m_root.size() > 1)
        return true;
    const auto *shell = m_root.empty() ? nullptr : std::get_if<Shell>(&m_root.back());
    return shell && shell->pages.size() > 1;
}

bool Router::pop(std::any value)
{
    if (!canPop())
        return false;
    Completions torn;
    const std::shared_ptr<PopCompletion> popped = removeTop(torn);
    afterChange(torn);
    if (popped)
        popped->complete(std::move(value));
    return true;
}

void Router::refresh()
{
    const Target target = resolve(m_location, state().extra);
    if (target.state.location != m_location)
        go(target.state.location, target.state.extra);
}

void Router::pushBuilt(Page page, int shell)
{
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
