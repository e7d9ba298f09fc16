/*
 * Reads one group message from JSON and writes it back under the same keys. It serves both the
 * message lists and sends of MessagesRepository and the "last_message" nested in a Conversation,
 * whose own conversions call these two.
 */
#include "features/messaging/data/models/group_message.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

#include <boost/json/object.hpp>

namespace kelza {

GroupMessage GroupMessage::fromJson(const boost::json::object &json)
{
    using namespace json;
    GroupMessage message;
    message.id = readInt(json, "id");
    message.idUtilisateur = readInt(json, "id_utilisateur");
    message.idConversation = readInt(json, "id_conversation");
    message.message = readString(json, "message");
    message.fichier = readOptionalString(json, "fichier");
    message.statut = readIntOr(json, "statut", 0);
    message.createdAt = readOptionalString(json, "created_at");
    // The author's id is required above, but the author's record is not, so code that shows a name
    // must handle its absence.
    message.author = readOptionalRecord(json, "author", &MessageParticipant::fromJson);
    return message;
}

boost::json::object GroupMessage::toJson() const
{
    using json::toJsonValue;
    boost::json::object out;
    out["id"] = id;
    out["id_utilisateur"] = idUtilisateur;
    out["id_conversation"] = idConversation;
    out["message"] = toJsonValue(message);
    out["fichier"] = toJsonValue(fichier);
    out["statut"] = statut;
    out["created_at"] = toJsonValue(createdAt);
    // An absent author is written as null, which reads back as none.
    out["author"] = json::recordOrNull(author);
    return out;
}

} // namespace kelza
