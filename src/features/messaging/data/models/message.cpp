/*
 * Reads one private message from JSON and writes it back under the same keys. MessagesRepository
 * depends on several of these values for its alerts: the receiver's id selects messages, the id
 * orders them, and the status tells whether one is still unread.
 */
#include "features/messaging/data/models/message.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

#include <boost/json/object.hpp>

namespace kelza {

Message Message::fromJson(const boost::json::object &json)
{
    using namespace json;
    Message message;
    message.id = readInt(json, "id");
    message.idExpediteur = readInt(json, "id_expediteur");
    message.idDestinataire = readInt(json, "id_destinataire");
    message.message = readString(json, "message");
    // The default of 0 makes a message without a status count as unread, so it can still raise an
    // alert.
    message.statut = readIntOr(json, "statut", 0);
    message.fichier = readOptionalString(json, "fichier");
    message.createdAt = readOptionalString(json, "created_at");
    message.updatedAt = readOptionalString(json, "updated_at");
    // Both participants are optional although their ids are required; without a sender record the
    // alert falls back to its general title.
    message.sender = readOptionalRecord(json, "sender", &MessageParticipant::fromJson);
    message.receiver = readOptionalRecord(json, "receiver", &MessageParticipant::fromJson);
    return message;
}

boost::json::object Message::toJson() const
{
    using json::toJsonValue;
    boost::json::object out;
    out["id"] = id;
    out["id_expediteur"] = idExpediteur;
    out["id_destinataire"] = idDestinataire;
    out["message"] = toJsonValue(message);
    out["statut"] = statut;
    out["fichier"] = toJsonValue(fichier);
    out["created_at"] = toJsonValue(createdAt);
    out["updated_at"] = toJsonValue(updatedAt);
    out["sender"] = json::recordOrNull(sender);
    out["receiver"] = json::recordOrNull(receiver);
    return out;
}

} // namespace kelza
