#pragma once

#include "features/messaging/data/models/message_participant.h"

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// One private message between two users.
struct Message
{
    qint64 id = 0;
    qint64 idExpediteur = 0;
    qint64 idDestinataire = 0;
    QString message;
    qint64 statut = 0; // 1: read by the receiver; any other value: unread
    std::optional<QString> fichier;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<MessageParticipant> sender;
    std::optional<MessageParticipant> receiver;

    // Strict (json::JsonTypeError): "id", "id_expediteur", "id_destinataire" and "message"
    // are required; a missing or null "statut" is 0.
    static Message fromJson(const boost::json::object &json);
    // The ten keys in the order above; absent values as null.
    boost::json::object toJson() const;

    qint64 senderId() const { return idExpediteur; }

    bool operator==(const Message &) const = default;
};

} // namespace kelza
