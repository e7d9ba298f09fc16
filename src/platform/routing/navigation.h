#pragma once

#include "platform/providers/provider.h"
#include "platform/routing/router.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <any>
#include <memory>

class QWidget;

namespace kelza {

class ProviderContainer;

// The application's router, the one way screens and the shell reach it. Empty until the
// application sets it (useAppRouter in router/app_router.h); a test sets its own. Read it when
// acting (a click, a key), never while a page is being built: the router builds its first page
// while it is itself being built.
inline const Provider<std::shared_ptr<Router>> routerProvider{[](Ref &) { return std::shared_ptr<Router>(); }};

// Navigation for a widget: looks the router up each time it acts. Without a router every
// verb does nothing (a page shown on its own, in a test).
class Navigation
{
public:
    explicit Navigation(ProviderContainer &container)
        : m_container(&container)
    { }

    // Replaces the current location (the shell's navigation).
    void go(const QString &location, std::any extra = {}) const;
    // Opens the location's page over the current one without waiting for its result; a
    // failure is logged by the catch-all of detached tasks.
    void open(const QString &location, std::any extra = {}) const;
    // Opens the location's page over the current one; resolves with the value given to pop.
    [[nodiscard]] QCoro::Task<std::any> push(QString location, std::any extra = {}) const;
    // Replaces the top-most page with the location's page, which takes over its result.
    void replace(const QString &location, std::any extra = {}) const;
    // Opens a page that has no path over the current one; resolves with the value given to pop.
    // The router takes the page; without a router it is deleted.
    [[nodiscard]] QCoro::Task<std::any> pushPage(QWidget *page) const;
    // The same without waiting for its result.
    void openPage(QWidget *page) const;
    // Closes the top-most page; false when there is nothing to close.
    bool pop(std::any value = {}) const;
    bool canPop() const;
    // The user's way back (Router::back): closes the top-most page or, with none to close,
    // goes to the way up of the shell around the page, unless the page keeps itself open to
    // ask first (see BackGuard); false when nothing was done.
    bool back() const;
    bool canGoBack() const;

private:
    std::shared_ptr<Router> router() const;

    ProviderContainer *m_container;
};

// Escape and Alt+Left go back (Router::back) while the focus is inside the view of `router`.
void installBackKeys(Router &router);

} // namespace kelza
