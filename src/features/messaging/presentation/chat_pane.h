#pragma once

// One private or group conversation, to embed or to show on a page of its own:
//
//   // a private chat with user 12 (the person as the caller knows it, or none), beside a list:
//   auto *pane = new ChatPane(container, qint64(12), std::nullopt, participant, /*embedded*/ true);
//   // a group chat:
//   auto *pane = new ChatPane(container, std::nullopt, qint64(3), std::nullopt, /*embedded*/ true);
//
// Embedded, it has no back arrow. The pane re-reads its messages every 8 seconds while it
// lives, marks the conversation read when first shown, and invalidates the thread list and the
// user's groups after a send; a new selection is a new pane (or reconfigure()).

#include "features/auth/application/auth_state.h"
#include "features/messaging/data/models/conversation.h"
#include "features/messaging/data/models/message.h"
#include "features/messaging/data/models/message_participant.h"
#include "features/messaging/presentation/chat_bubbles.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/ui/screen_action.h"

#include <QList>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace kelza {

class ChatComposer;
class ChatHeader;
class ProviderContainer;
class Sleeper;
class Ticker;

namespace ui {
template<typename Row>
class RecordList;
}

class ChatPane : public QWidget
{
    Q_OBJECT

public:
    // How often the messages are read again.
    static constexpr std::chrono::seconds kPollPeriod{8};
    // How long the move to the newest message takes.
    static constexpr std::chrono::milliseconds kScrollDuration{250};

    // A group chat when `conversationId` is given, else the private chat with `userId`.
    ChatPane(ProviderContainer &container, std::optional<qint64> userId, std::optional<qint64> conversationId,
             std::optional<MessageParticipant> participant, bool embedded, QWidget *parent = nullptr);
    ~ChatPane() override;

    // Shows another conversation in place: with other ids, the list goes to the end of the new
    // messages and the conversation is marked read; the poll goes on.
    void reconfigure(std::optional<qint64> userId, std::optional<qint64> conversationId,
                     std::optional<MessageParticipant> participant);

    bool isGroup() const { return m_conversationId.has_value(); }
    bool isSending() const { return m_send.isRunning(); }
    std::optional<qint64> userId() const { return m_userId; }
    std::optional<qint64> conversationId() const { return m_conversationId; }
    ChatHeader *header() const { return m_header; }
    ChatComposer *composer() const { return m_composer; }
    ui::RecordList<ChatBubble> *messages() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qint64 currentUserId() const;
    void watchSources();
    void watchMessages();
    void renderHeader();
    void followCount();
    void refresh();
    void markRead();
    void send();
    // `typed`: the composer's text when the message was sent.
    void sent(const QString &typed);
    void showDetails(qint64 messageId);
    QWidget *bubbleRow(const ChatBubble &bubble);
    int bubbleWidth() const;

    ProviderContainer &m_container;
    std::optional<qint64> m_userId;
    std::optional<qint64> m_conversationId;
    std::optional<MessageParticipant> m_participant;
    bool m_embedded;
    std::shared_ptr<Sleeper> m_sleeper;
    ChatHeader *m_header = nullptr;
    ui::RecordList<ChatBubble> *m_list;
    ChatComposer *m_composer;
    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<QList<Message>>> m_thread;
    ProviderSubscription<AsyncValue<Conversation>> m_conversation;
    std::unique_ptr<Ticker> m_poll;
    // The number of messages when the list last went to its end; -1 before.
    qsizetype m_lastCount = -1;
    int m_bubbleWidth = 0;
    bool m_started = false;
    ui::ScreenAction m_send;
    ui::ScreenAction m_details;
};

} // namespace kelza
