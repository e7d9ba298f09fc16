/*
 * Wires messaging into the provider graph: two repositories built from the shared services, and
 * asynchronous loaders that read through them. Each loader watches what it depends on before its
 * first co_await, so a change of repository, sign-in state or directory query runs the loaders
 * watching it again. The loaders mostly pass on what the repository returns; group messages are
 * also sorted.
 */
#include "features/messaging/application/messaging_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/notifications/local_notifications_service.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/application/auth_state.h"
#include "features/messaging/data/conversations_repository.h"
#include "features/messaging/data/messages_repository.h"
#include "platform/storage/storage_providers.h"

#include <QCoro/QCoroTask>

#include <algorithm>

namespace kelza {

namespace {

// Takes the list by value and sorts that copy. Text order matches time order only while the texts
// share one fixed-width format: "09:05" comes before "10:00", but "9:05" would come after it.
QList<GroupMessage> inCreationOrder(QList<GroupMessage> messages)
{
    std::stable_sort(messages.begin(), messages.end(), [](const GroupMessage &left, const GroupMessage &right) {
        return left.createdAt.value_or(QString()) < right.createdAt.value_or(QString());
    });
    return messages;
}

} // namespace

// An absent argument keeps the current field, while a present but empty search replaces it, which
// is how a search is cleared.
GroupDirectoryQuery GroupDirectoryQuery::copyWith(std::optional<QString> newSearch,
                                                  std::optional<bool> newDescending) const
{
    return {newSearch.value_or(search), newDescending.value_or(descending)};
}

const Provider<std::shared_ptr<MessagesRepository>> messagesRepositoryProvider{[](Ref &ref) {
    // Each watched pointer is dereferenced at once, so all three services must exist when the
    // repository is built.
    return std::make_shared<MessagesRepository>(*ref.watch(apiClientProvider), *ref.watch(preferencesStoreProvider),
                                                *ref.watch(localNotificationsServiceProvider));
}};

const Provider<std::shared_ptr<ConversationsRepository>> conversationsRepositoryProvider{[](Ref &ref) {
    return std::make_shared<ConversationsRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
}};

// The declaration comes from a static function, so no repository has to be built to obtain it.
const SyncResourceDeclaration conversationsSyncResource = [](Ref &) { return ConversationsRepository::syncResource(); };

const FutureProvider<QList<MessageThread>> messageThreadsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<QList<MessageThread>> {
        const AppUser *user = signedInUser(ref.watch(authNotifierProvider));
        // The id is copied out before the co_await, so the pointer into the sign-in state isn't
        // needed once the coroutine has suspended. With nobody signed in the threads are still
        // requested, with no user id.
        const std::optional<qint64> userId = user ? std::optional<qint64>(user->id) : std::nullopt;
        const std::shared_ptr<MessagesRepository> repository = ref.watch(messagesRepositoryProvider);
        co_return co_await repository->threads(userId);
    }};

const FutureProvider<QList<Conversation>> myConversationsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<QList<Conversation>> {
        // The local shared_ptr lives in the coroutine's frame and keeps the repository alive until
        // the call finishes, even if its provider drops it meanwhile. The other loaders hold
        // theirs for the same reason.
        const std::shared_ptr<ConversationsRepository> repository = ref.watch(conversationsRepositoryProvider);
        co_return co_await repository->mine();
    }};

const StateProvider<GroupDirectoryQuery> groupDirectoryQueryProvider{autoDispose,
                                                                     [](Ref &) { return GroupDirectoryQuery(); }};

const FutureProvider<QList<Conversation>> groupDirectoryProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<QList<Conversation>> {
        // Held as a copy, so this request keeps its own search and order if the query is replaced
        // while it is running.
        const GroupDirectoryQuery query = ref.watch(groupDirectoryQueryProvider);
        const std::shared_ptr<ConversationsRepository> repository = ref.watch(conversationsRepositoryProvider);
        co_return co_await repository->discover(query.search, query.descending);
    }};

const FutureProviderFamily<Conversation, qint64> conversationDetailProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<Conversation> {
        const std::shared_ptr<ConversationsRepository> repository = ref.watch(conversationsRepositoryProvider);
        co_return co_await repository->fetchDetail(id);
    }};

const FutureProviderFamily<QList<Message>, qint64> privateThreadProvider{
    autoDispose, [](Ref &ref, qint64 otherUserId) -> QCoro::Task<QList<Message>> {
        const std::shared_ptr<MessagesRepository> repository = ref.watch(messagesRepositoryProvider);
        co_return co_await repository->thread(otherUserId);
    }};

const FutureProviderFamily<QList<GroupMessage>, qint64> groupMessagesProvider{
    autoDispose, [](Ref &ref, qint64 conversationId) -> QCoro::Task<QList<GroupMessage>> {
        const std::shared_ptr<MessagesRepository> repository = ref.watch(messagesRepositoryProvider);
        // Sorting waits for the complete list; an exception from the fetch leaves through the
        // co_await before any sorting.
        co_return inCreationOrder(co_await repository->fetchGroupMessages(conversationId));
    }};

const FutureProviderFamily<QList<MessageParticipant>, QString> userSearchProvider{
    autoDispose, [](Ref &ref, QString search) -> QCoro::Task<QList<MessageParticipant>> {
        // `search` is a by-value parameter, so the coroutine owns the text across the suspension.
        // It is passed on as given, neither trimmed nor lower-cased here.
        const std::shared_ptr<MessagesRepository> repository = ref.watch(messagesRepositoryProvider);
        co_return co_await repository->searchUsers(search);
    }};

} // namespace kelza
