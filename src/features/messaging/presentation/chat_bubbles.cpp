#include "features/messaging/presentation/chat_bubbles.h"

#include "shared/utils/api_date.h"

namespace kelza {

namespace {

std::optional<QDateTime> bubbleTime(const std::optional<QString> &createdAt)
{
    return createdAt ? parseApiDate(*createdAt) : std::nullopt;
}

} // namespace

QString ChatBubble::day() const
{
    return time ? time->date().toString(Qt::ISODate) : QString();
}

ChatBubble chatBubbleOf(const Message &message)
{
    return {.id = message.id,
            .senderId = message.senderId(),
            .senderName = message.sender ? std::optional(message.sender->fullName()) : std::nullopt,
            .senderAvatar = message.sender ? message.sender->avatar : std::nullopt,
            .text = message.message,
            .time = bubbleTime(message.createdAt),
            .read = message.statut == 1};
}

ChatBubble chatBubbleOf(const GroupMessage &message)
{
    return {.id = message.id,
            .senderId = message.idUtilisateur,
            .senderName = message.author ? std::optional(message.author->fullName()) : std::nullopt,
            .senderAvatar = message.author ? message.author->avatar : std::nullopt,
            .text = message.message,
            .time = bubbleTime(message.createdAt),
            .read = true};
}

QList<ChatBubble> placedBubbles(QList<ChatBubble> bubbles, qint64 currentUserId, bool isGroup)
{
    for (qsizetype i = 0; i < bubbles.size(); ++i) {
        ChatBubble &bubble = bubbles[i];
        bubble.mine = bubble.senderId == currentUserId;
        const bool lastOfRun = i + 1 == bubbles.size() || bubbles.at(i + 1).senderId != bubble.senderId;
        bubble.showAvatar = isGroup && !bubble.mine && lastOfRun;
    }
    return bubbles;
}

std::optional<MessageParticipant> otherParticipant(const QList<Message> &messages, qint64 userId,
                                                   const std::optional<MessageParticipant> &known)
{
    for (const Message &message : messages) {
        const std::optional<MessageParticipant> &named =
            message.senderId() == userId ? message.sender : message.receiver;
        if (named)
            return named;
    }
    return known;
}

} // namespace kelza
