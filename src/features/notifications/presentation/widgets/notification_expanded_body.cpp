#include "features/notifications/presentation/widgets/notification_expanded_body.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/notifications/application/notifications_providers.h"
#include "features/notifications/presentation/widgets/proposition_block.h"
#include "platform/ui/button.h"
#include "shared/widgets/card_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

NotificationExpandedBody::NotificationExpandedBody(ProviderContainer &container, const AppNotification &listed,
                                                   std::function<void(const QString &lien)> openLink, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_listed(listed)
    , m_openLink(std::move(openLink))
    , m_slot(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("expandedBody"));
    m_slot->setContentsMargins(0, 0, 0, 0);
    m_slot->setSpacing(0);
    m_detail = container.listen(this, notificationDetailProvider(listed.id),
                                [this](const AsyncValue<AppNotification> &) { render(); });
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    render();
}

void NotificationExpandedBody::render()
{
    const AsyncValue<AppNotification> detail = m_detail.read();
    const AppNotification &shown = detail.hasValue() ? *detail.valueOrNull() : m_listed;
    clearLayout(m_slot);
    m_slot->addWidget(new CardDivider(AppSpacing::sm, this));
    if (shown.proposition) {
        ProviderContainer &container = m_container;
        const qint64 id = shown.id;
        m_slot->addWidget(new PropositionBlock(
            container, *shown.proposition, currentUserId(m_auth.read()),
            [&container, id] { container.invalidate(notificationDetailProvider(id)); }, this));
        return;
    }
    if (!shown.lien || shown.lien->isEmpty())
        return;
    auto *voir = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Voir"), this);
    voir->setIconName(QStringLiteral("open_in_new"));
    voir->setObjectName(QStringLiteral("openLink"));
    connect(voir, &QPushButton::clicked, this, [this, lien = *shown.lien] { m_openLink(lien); });
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(voir);
    m_slot->addLayout(actions);
}

} // namespace kelza
