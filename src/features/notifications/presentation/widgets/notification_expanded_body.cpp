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
                                                   LinkRoute routeFor, std::function<void(const QString &path)> open,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_listed(listed)
    , m_routeFor(std::move(routeFor))
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("expandedBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_detail = container.listen(this, notificationDetailProvider(listed.id),
                                [this](const AsyncValue<AppNotification> &) { render(); });
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    render();
}

void NotificationExpandedBody::render()
{
    const AsyncValue<AppNotification> detail = m_detail.read();
    const AppNotification &shown = detail.hasValue() ? *detail.valueOrNull() : m_listed;
    Facts facts{shown.proposition, shown.proposition ? currentUserId(m_auth.read()) : -1,
                shown.proposition ? QString() : shown.lien.value_or(QString())};
    // Built again only when what it shows changed (a reply under way in the proposal stays).
    if (m_content && facts == m_facts)
        return;
    m_facts = std::move(facts);
    replacePart(layout(), m_content, content(shown.id));
}

QWidget *NotificationExpandedBody::content(qint64 id)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("expandedContent"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CardDivider(AppSpacing::sm, box));
    if (m_facts.proposition) {
        ProviderContainer &container = m_container;
        column->addWidget(new PropositionBlock(
            container, *m_facts.proposition, m_facts.userId,
            [&container, id] { container.invalidate(notificationDetailProvider(id)); }, box));
        return box;
    }
    if (m_facts.lien.isEmpty())
        return box;
    auto *voir = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Voir"), box);
    voir->setIconName(QStringLiteral("open_in_new"));
    voir->setObjectName(QStringLiteral("openLink"));
    if (const std::optional<QString> path = m_routeFor(m_facts.lien)) {
        connect(voir, &QPushButton::clicked, this, [this, path = *path] { m_open(path); });
    } else {
        // Pressing it would do nothing: the user sees why instead.
        voir->setEnabled(false);
        voir->setToolTip(QStringLiteral("Cette page ne peut pas être ouverte dans l'application."));
    }
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(voir);
    column->addLayout(actions);
    return box;
}

} // namespace kelza
