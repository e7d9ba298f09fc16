#pragma once

#include "features/messaging/data/models/group_message.h"
#include "features/messaging/data/models/message.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelza {

// One message as a chat shows it, with what its place in the list decides.
struct ChatBubble
{
    qint64 id = 0;
    qint64 senderId = 0;
    std::optional<QString> senderName; // none without a sender
    std::optional<QString> senderAvatar;
    QString text;
    std::optional<QDateTime> time; // local time; none when the date is missing or unreadable
    bool read = true;
    // Sent by the signed-in user.
    bool mine = false;
    // The author's picture beside it: another member's last bubble of a run, in a group.
    bool showAvatar = false;

    // The local day it is headed by ("2026-03-01"); empty without a time.
    QString day() const;

    bool operator==(const ChatBubble &) const = default;
};

// A private message as a bubble; read when its statut is 1.
ChatBubble chatBubbleOf(const Message &message);
// A group message as a bubble; always read.
ChatBubble chatBubbleOf(const GroupMessage &message);

// The bubbles in their order with `mine` (sent by `currentUserId`, -1 when nobody is signed in)
// and, in a group, `showAvatar` set.
QList<ChatBubble> placedBubbles(QList<ChatBubble> bubbles, qint64 currentUserId, bool isGroup);

// The other user of a private chat as the messages name them: the first message giving one
// (its sender when `userId` sent it, else its receiver), else `known`.
std::optional<MessageParticipant> otherParticipant(const QList<Message> &messages, qint64 userId,
                                                   const std::optional<MessageParticipant> &known);

} // namespace kelza
