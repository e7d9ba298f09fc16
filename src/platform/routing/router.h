#pragma once

#include "platform/routing/listenable.h"
#include "platform/routing/route.h"
#include "platform/routing/route_template.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <any>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QStackedWidget;
class QWidget;

namespace kelza {

class PopCompletion;

struct RouterConfig
{
    // Top-level routes and shells, tried in declaration order.
    QList<RouteEntry> routes;
    // Run before every navigation and again for the current location on every refresh.
    RouteRedirect redirect;
    // Re-runs the redirect whenever it notifies (optional).
    Listenable *refreshListenable = nullptr;
    QString initialLocation = QStringLiteral("/");
    // Redirects followed before the error page (none when negative).
    int redirectLimit = 5;
};

// The URL router: matches locations against path templates, applies the redirects, and
// keeps the root navigator (top-level pages, or a shell frame with its own navigator of
// pages). view() is the widget that shows the current page.
class Router : public QObject
{
    Q_OBJECT

public:
    explicit Router(RouterConfig config, QObject *parent = nullptr);
    ~Router() override;

    QWidget *view() const;

    // The location of the top-most page opened by a path (query string included).
    QString location() const;
    // Its state: location, path parameters and passed object.
    const RouterState &state() const;

    // Replaces the pages shown with the location's page; the shell around it, and a page that
    // already shows that path, stay. Pushed pages waiting for a result get none.
    void go(const QString &location, std::any extra = {});
    // Opens the location's page over the current one in the same navigator; resolves with the
    // value given to pop, or with nothing when the page is torn down otherwise.
    [[nodiscard]] QCoro::Task<std::any> push(QString location, std::any extra = {});
    // Opens a page that has no path over the current one; the router takes ownership of it.
    [[nodiscard]] QCoro::Task<std::any> pushPage(QWidget *page);
    // Replaces the top-most page with the location's page, which takes over its result.
    void replace(const QString &location, std::any extra = {});
    // Closes the top-most page with `value` as its result; false when there is nothing to close.
    bool pop(std::any value = {});
    bool canPop() const;
    // Where back() goes when there is no page to close: the way up of the shell around the
    // current page, or an empty text.
    QString upLocation() const;
    // The user's way back: closes the top-most page, or else goes to the up location, unless
    // the page on top is a BackGuard that keeps itself open to ask first; false when nothing
    // was done.
    bool back();
    bool canGoBack() const;

    // Runs the redirect again for the current location.
    void refresh();

Q_SIGNALS:
    void locationChanged(const QString &location);

private:
    struct Page
    {
        QPointer<QWidget> widget;
        std::optional<RouterState> state; // none for a page pushed without a path
        std::shared_ptr<PopCompletion> completion;
    };
    struct Shell
    {
        int index = -1;
        QPointer<QWidget> frame;
        QPointer<QStackedWidget> navigator;
        std::vector<Page> pages;
    };
    using RootEntry = std::variant<Page, Shell>;

    struct FlatRoute
    {
        Route route;
        RouteTemplate pathTemplate;
        int shell; // -1 outside every shell
    };
    struct Target
    {
        RouterState state;
        const FlatRoute *route = nullptr; // none: the not-found page
        QString error;
        // A redirect threw: the location is not let through as it stands.
        bool redirectFailed = false;
    };

    struct Built
    {
        Page page;
        int shell = -1;
        bool notFound = false;
    };
    using Completions = std::vector<std::shared_ptr<PopCompletion>>;

    Target resolve(const QString &location, std::any extra) const;
    const FlatRoute *match(const QString &path, QHash<QString, QString> &parameters) const;
    Built build(const Target &target);
    Built notFound(const RouterState &state, const QString &error);
    std::optional<Shell> makeShell(int index, Page &page);

    static bool showsPath(const Page &page, const Target &target);
    void showOnly(const Target &target, Completions torn = {});
    void showAlone(Built built, Completions &torn);
    void pushBuilt(Page page, int shell, Completions &torn);
    void appendToRoot(RootEntry entry);
    std::shared_ptr<PopCompletion> removeTop(Completions &torn);
    void discard(Page &page, Completions &torn);
    void discard(RootEntry &entry, Completions &torn);
    void afterChange(Completions torn);
    const Page *topRoutedPage() const;
    QWidget *topWidget() const;
    void guardShownPage();
    void abandon(Built &built, Completions torn);
    void watchLifetime(QWidget *widget);
    bool isClosed() const;
    void close();
    void widgetDestroyed();
    void settleGone();
    // Drops the pages deleted by anybody but the router, and starts over when the bottom page went.
    // The pushes of the pages dropped are left in `gone`, to resolve once the caller's own change is
    // over: an awaiter resumed first could navigate under it. True when the caller has the stack
    // left to show.
    bool dropGone(Completions &gone);
    bool removeGone(Completions &gone);

    RouterConfig m_config;
    std::vector<FlatRoute> m_routes;
    std::vector<ShellRoute> m_shells;
    std::vector<RootEntry> m_root;
    QPointer<QStackedWidget> m_view;
    // Pages and frames out of the stack, taken out of their views once the pages left are shown:
    // a page revealed meanwhile would see them still counted.
    std::vector<QPointer<QWidget>> m_leaving;
    QPointer<Listenable> m_refresh;
    Listenable::ListenerId m_refreshListener = 0;
    QString m_location;
    // Counts navigations: one started while a page is built wins over the one building it.
    quint64 m_navigation = 0;
    // Set once the router is being destroyed: navigation does nothing any more.
    bool m_closing = false;
};

} // namespace kelza
