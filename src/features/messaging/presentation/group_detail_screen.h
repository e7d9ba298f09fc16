#pragma once

#include "features/auth/application/auth_state.h"
#include "features/messaging/data/models/conversation.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QString>

#include <memory>

namespace kelza {

class ConversationsRepository;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class AsyncView;
}

// The page of "/messaging/groups/:id/details": a group's cover, name, visibility, first
// members and creation line beside (from 900 px) or above its members, with what the signed-in
// user's place allows: edit it (its owner), open its messages (its members), join or leave it
// (anybody but the owner), add participants, name administrators and remove members (its
// owner and administrators, never on the creator's row or their own). Every change reloads the
// group, the user's groups and the directory, then says what it did.
class GroupDetailScreen : public ui::Page
{
    Q_OBJECT

public:
    GroupDetailScreen(ProviderContainer &container, qint64 conversationId, QWidget *parent = nullptr);

    ui::AsyncView *body() const { return m_body; }

private:
    // The group, the user's groups and the directory again.
    void reload();
    void render(const AsyncValue<Conversation> &group);
    QWidget *content(const Conversation &group);
    QWidget *headerCard(const Conversation &group);
    QWidget *avatarsRow(const QList<ConversationMember> &members);
    QWidget *actionsOf(const Conversation &group);
    QWidget *membersCard(const Conversation &group);
    QWidget *memberRow(const Conversation &group, const ConversationMember &member);
    // Runs a change; once done, reloads and shows `done` (a failure shows its message instead).
    void change(QCoro::Task<> action, const QString &done);
    void addParticipant();
    void leave();
    qint64 currentUserId() const;

    ProviderContainer &m_container;
    qint64 m_id;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    std::shared_ptr<ConversationsRepository> m_repository;
    ui::AsyncView *m_body;
    ProviderSubscription<AsyncValue<Conversation>> m_group;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::ScreenAction m_change;
};

} // namespace kelza
