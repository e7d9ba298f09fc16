#include "features/messaging/data/models/message_thread.h"

#include "platform/json/json_reader.h"

#include <boost/json/object.hpp>

namespace kelza {

MessageThread MessageThread::fromJson(const boost::json::object &json)
{
    using namespace json;
    MessageThread thread;
    thread.user = readRecord(json, "user", &MessageParticipant::fromJson);
    thread.lastMessage = readRecord(json, "last_message", &Message::fromJson);
    thread.unreadCount = readIntOr(json, "unread_count", 0);
    return thread;
}

boost::json::object MessageThread::toJson() const
{
    boost::json::object out;
    out["user"] = user.toJson();
    out["last_message"] = lastMessage.toJson();
    out["unread_count"] = unreadCount;
    return out;
}

} // namespace kelza
