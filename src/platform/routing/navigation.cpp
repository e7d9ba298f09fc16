#include "platform/routing/navigation.h"

#include "platform/async/detached_task.h"
#include "platform/providers/provider_container.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace kelza {

namespace {

// Holds only the pushed page's result, never the router: the router ends every wait when it goes.
QCoro::Task<> ignoreResult(QCoro::Task<std::any> result)
{
    co_await std::move(result);
}

QCoro::Task<std::any> nothing()
{
    co_return std::any();
}

} // namespace

std::shared_ptr<Router> Navigation::router() const
{
    return m_container->read(routerProvider);
}

void Navigation::go(const QString &location, std::any extra) const
{
    if (const std::shared_ptr<Router> router = this->router())
        router->go(location, std::move(extra));
}

void Navigation::open(const QString &location, std::any extra) const
{
    if (const std::shared_ptr<Router> router = this->router())
        startDetached(ignoreResult(router->push(location, std::move(extra))), "open a page");
}

QCoro::Task<std::any> Navigation::push(QString location, std::any extra) const
{
    const std::shared_ptr<Router> router = this->router();
    return router ? router->push(std::move(location), std::move(extra)) : nothing();
}

void Navigation::replace(const QString &location, std::any extra) const
{
    if (const std::shared_ptr<Router> router = this->router())
        router->replace(location, std::move(extra));
}

QCoro::Task<std::any> Navigation::pushPage(QWidget *page) const
{
    if (const std::shared_ptr<Router> router = this->router())
        return router->pushPage(page);
    delete page;
    return nothing();
}

void Navigation::openPage(QWidget *page) const
{
    startDetached(ignoreResult(pushPage(page)), "open a page");
}

bool Navigation::pop(std::any value) const
{
    const std::shared_ptr<Router> router = this->router();
    return router && router->pop(std::move(value));
}

bool Navigation::canPop() const
{
    const std::shared_ptr<Router> router = this->router();
    return router && router->canPop();
}

bool Navigation::back() const
{
    const std::shared_ptr<Router> router = this->router();
    return router && router->back();
}

bool Navigation::canGoBack() const
{
    const std::shared_ptr<Router> router = this->router();
    return router && router->canGoBack();
}

void installBackKeys(Router &router)
{
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto *shortcut = new QShortcut(keys, router.view());
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut dies with the view, which the router deletes first.
        QObject::connect(shortcut, &QShortcut::activated, &router, [&router] { router.back(); });
    }
}

} // namespace kelza
