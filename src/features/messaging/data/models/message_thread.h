#pragma once

#include "features/messaging/data/models/message.h"
#include "features/messaging/data/models/message_participant.h"

#include <QtGlobal>

#include <boost/json/fwd.hpp>

namespace kelza {

// One entry of the private threads: the other user and the thread's newest message.
struct MessageThread
{
    MessageParticipant user;
    Message lastMessage;
    qint64 unreadCount = 0;

    // Strict (json::JsonTypeError): "user" and "last_message" are required objects (a null
    // one fails); a missing or null "unread_count" is 0.
    static MessageThread fromJson(const boost::json::object &json);
    // "user", "last_message", "unread_count".
    boost::json::object toJson() const;

    bool operator==(const MessageThread &) const = default;
};

} // namespace kelza
