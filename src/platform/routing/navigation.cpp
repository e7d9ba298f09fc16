#include "platform/routing/navigation.h"

#include "platform/async/detached_task.h"
#include "platform/providers/provider_container.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace kelza {

namespace {

QCoro::Task<> pushIgnoringResult(std::shared_ptr<Router> router, QString location, std::any extra)
{
    co_await router->push(std::move(location), std::move(extra));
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
    if (std::shared_ptr<Router> router = this->router())
        startDetached(pushIgnoringResult(std::move(router), location, std::move(extra)), "open a page");
}

QCoro::Task<std::any> Navigation::push(QString location, std::any extra) const
{
    const std::shared_ptr<Router> router = this->router();
    if (!router)
        co_return std::any();
    co_return co_await router->push(std::move(location), std::move(extra));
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

void installBackKeys(Router &router)
{
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto *shortcut = new QShortcut(keys, router.view());
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut dies with the view, which the router deletes first.
        QObject::connect(shortcut, &QShortcut::activated, &router, [&router] { router.pop(); });
    }
}

} // namespace kelza
