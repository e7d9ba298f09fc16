#include "platform/ui/error_state.h"

#include "platform/providers/error_message.h"
#include "platform/providers/provider_container.h"
#include "platform/screen/page.h"
#include "platform/ui/button.h"
#include "platform/ui/empty_state.h"
#include "platform/ui/server_returns.h"

#include <QEvent>
#include <QVBoxLayout>

namespace kelza::ui {

ErrorState::ErrorState(std::exception_ptr error, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
    , m_retry(std::move(onRetry))
{
    Button *retryButton = nullptr;
    if (m_retry) {
        retryButton = new Button(Button::Kind::Outlined, QStringLiteral("Réessayer"));
        retryButton->setIconName(QStringLiteral("refresh"));
        connect(retryButton, &QPushButton::clicked, this, &ErrorState::retry);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EmptyState(QStringLiteral("cloud_off"), QStringLiteral("Impossible de charger"),
                                     errorMessageOf(error), retryButton, this));
}

void ErrorState::followServerReturns(ProviderContainer &container)
{
    if (!m_retry || m_serverReturns)
        return;
    m_serverReturns = std::make_shared<ProviderSubscription<int>>(
        container.listen(this, serverReturnsProvider, [this](int) { retry(); }));
}

void ErrorState::setFollowsPage(bool follows)
{
    m_followsPage = follows;
    if (!follows)
        m_serverReturns.reset();
}

bool ErrorState::event(QEvent *event)
{
    // The panel is often built before it is put in its page: it looks for the page once it
    // has a parent, and again when shown.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        followPage();
    return QWidget::event(event);
}

void ErrorState::followPage()
{
    if (!m_followsPage || !m_retry || m_serverReturns)
        return;
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *page = qobject_cast<Page *>(ancestor)) {
            followServerReturns(page->container());
            return;
        }
    }
}

void ErrorState::retry()
{
    // The retry may replace the panel: it runs from a copy.
    const std::function<void()> retry = m_retry;
    retry();
}

} // namespace kelza::ui
