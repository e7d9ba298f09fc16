#pragma once

#include "features/auth/application/auth_state.h"
#include "features/messaging/data/models/conversation.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace kelza {

class ConversationsRepository;
class GroupMembersCard;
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
// group, the user's groups and the directory, then says what it did. Read again, the page
// builds again only the parts whose facts changed and the rows of the members that changed.
class GroupDetailScreen : public ui::Page
{
    Q_OBJECT

public:
    GroupDetailScreen(ProviderContainer &container, qint64 conversationId, QWidget *parent = nullptr);

    ui::AsyncView *body() const { return m_body; }

private:
    // What the header shows above the actions.
    struct GroupHeaderFacts
    {
        std::optional<QString> photo;
        QString title;
        QString type;
        bool isPublic = false;
        QString description;
        QString created;
        std::optional<QString> owner;
        qsizetype memberCount = 0;
        // The pictures and names of the first members.
        QList<std::pair<std::optional<QString>, QString>> faces;

        static GroupHeaderFacts of(const Conversation &group);
        bool operator==(const GroupHeaderFacts &) const = default;
    };
    // What decides the actions offered.
    struct GroupActionFacts
    {
        bool owner = false;
        bool member = false;

        bool operator==(const GroupActionFacts &) const = default;
    };

    // The group, the user's groups and the directory again.
    void reload();
    void render(const AsyncValue<Conversation> &group);
    void showGroup(const Conversation &group);
    void buildContent();
    QWidget *headerPart(const GroupHeaderFacts &facts);
    QWidget *avatarsRow(const GroupHeaderFacts &facts);
    QWidget *actionsOf(const GroupActionFacts &facts);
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
    Conversation m_shown;
    QVBoxLayout *m_headerLayout = nullptr;
    QWidget *m_headerPart = nullptr;
    std::optional<GroupHeaderFacts> m_headerFacts;
    QWidget *m_actions = nullptr;
    std::optional<GroupActionFacts> m_actionFacts;
    GroupMembersCard *m_members = nullptr;
    ProviderSubscription<AsyncValue<Conversation>> m_group;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::ScreenAction m_change;
};

} // namespace kelza
