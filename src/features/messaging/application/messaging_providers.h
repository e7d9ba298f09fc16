#pragma once

#include "core/sync/sync_providers.h"
#include "features/messaging/data/models/conversation.h"
#include "features/messaging/data/models/group_message.h"
#include "features/messaging/data/models/message.h"
#include "features/messaging/data/models/message_participant.h"
#include "features/messaging/data/models/message_thread.h"
#include "platform/providers/providers.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kelza {

class ConversationsRepository;
class MessagesRepository;

// What the group directory is asked for. Deliberately without value equality: every query
// set counts as a change, so setting an equal one fetches the directory again.
struct GroupDirectoryQuery
{
    QString search;
    bool descending = false;

    // A copy with the given fields replaced.
    GroupDirectoryQuery copyWith(std::optional<QString> search = std::nullopt,
                                 std::optional<bool> descending = std::nullopt) const;
};

// The messages repository of the run.
extern const Provider<std::shared_ptr<MessagesRepository>> messagesRepositoryProvider;

// The conversations repository of the run.
extern const Provider<std::shared_ptr<ConversationsRepository>> conversationsRepositoryProvider;

// The "conversation" rows are pulled from "/conversations".
extern const SyncResourceDeclaration conversationsSyncResource;

// The private threads; for a signed-in user the alerts for new messages are raised as
// they load. Computed again at every change of the sign-in state.
extern const FutureProvider<QList<MessageThread>> messageThreadsProvider;

// The signed-in user's groups, from the server.
extern const FutureProvider<QList<Conversation>> myConversationsProvider;

// The directory's query: empty search, ascending, until set (and again once nobody watches).
extern const StateProvider<GroupDirectoryQuery> groupDirectoryQueryProvider;

// The directory for the current query.
extern const FutureProvider<QList<Conversation>> groupDirectoryProvider;

// One group from the server.
extern const FutureProviderFamily<Conversation, qint64> conversationDetailProvider;

// The messages exchanged with one user, in the server's order.
extern const FutureProviderFamily<QList<Message>, qint64> privateThreadProvider;

// One group's messages, by their "created_at" text (compared unit by unit, a missing one as
// ""), the server's order kept among equal texts.
extern const FutureProviderFamily<QList<GroupMessage>, qint64> groupMessagesProvider;

// The users the messaging search finds for a text.
extern const FutureProviderFamily<QList<MessageParticipant>, QString> userSearchProvider;

} // namespace kelza
