#pragma once

#include "features/messaging/data/models/group_message.h"
#include "features/messaging/data/models/message.h"
#include "features/messaging/data/models/message_participant.h"
#include "features/messaging/data/models/message_thread.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <optional>

namespace kelza {

class ApiClient;
class LocalNotificationsService;
class PreferencesStore;

// The private messages, the group messages and the user search of messaging, read from
// and written to the server directly: nothing is cached. Loading the private threads of a
// signed-in user also raises the desktop alerts for messages received since the last load.
//
// A transport error reaches the caller as its Failure; any other error (an answer of the
// wrong shape, a record that does not read) passes unchanged.
class MessagesRepository final
{
public:
    // The highest private message id already taken into account by the alerts.
    static inline const QString lastNotifiedKey = QStringLiteral("messages_last_notified_id");
    // Added to a message id to make its alert id, apart from the notifications' own.
    static constexpr qint64 alertIdOffset = 100000;
    // Alert bodies longer than this (in UTF-16 units) are cut and end with "…".
    static constexpr qsizetype alertBodyLimit = 140;

    // All of them must outlive the repository.
    MessagesRepository(ApiClient &api, PreferencesStore &preferences, LocalNotificationsService &alerts);

    // The private threads in the server's order; with the signed-in user's id, the alerts
    // for their newest messages are raised before it returns.
    QCoro::Task<QList<MessageThread>> threads(std::optional<qint64> currentUserId);
    // The messages exchanged with one user, in the server's order.
    QCoro::Task<QList<Message>> thread(qint64 otherUserId);
    QCoro::Task<Message> send(QString text, qint64 receiverId);
    QCoro::Task<GroupMessage> sendGroupMessage(qint64 conversationId, QString text);
    // The messages of one group in the server's order.
    QCoro::Task<QList<GroupMessage>> fetchGroupMessages(qint64 conversationId);
    QCoro::Task<Message> byId(qint64 messageId);
    // The users whose names or e-mail hold the text; the text is sent as it is, also empty.
    QCoro::Task<QList<MessageParticipant>> searchUsers(QString query);
    QCoro::Task<> markThreadRead(qint64 otherUserId);
    QCoro::Task<> markGroupRead(qint64 conversationId);

    // The alerts for the newest message of each thread, as threads() raises them: only
    // messages received by `currentUserId` count (none: nothing changes). The first run
    // only stores the highest id; afterwards each unread message above the stored id is
    // announced, in ascending id order, then the highest id is stored, whatever the
    // stored one was. An alert the desktop refuses ends the run there, logged, without
    // storing the id, so that the next load tries again.
    QCoro::Task<> notifyNewIncoming(QList<Message> newest, qint64 currentUserId);

private:
    ApiClient &m_api;
    PreferencesStore &m_preferences;
    LocalNotificationsService &m_alerts;
};

} // namespace kelza
