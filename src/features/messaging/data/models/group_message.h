#pragma once

#include "features/messaging/data/models/message_participant.h"

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// One message of a group conversation.
struct GroupMessage
{
    qint64 id = 0;
    qint64 idUtilisateur = 0; // the author
    qint64 idConversation = 0;
    QString message;
    std::optional<QString> fichier;
    qint64 statut = 0; // carried only
    std::optional<QString> createdAt;
    std::optional<MessageParticipant> author;

    // Strict (json::JsonTypeError): "id", "id_utilisateur", "id_conversation" and
    // "message" are required; a missing or null "statut" is 0.
    static GroupMessage fromJson(const boost::json::object &json);
    // The eight keys in the order above; absent values as null.
    boost::json::object toJson() const;

    bool operator==(const GroupMessage &) const = default;
};

} // namespace kelza
