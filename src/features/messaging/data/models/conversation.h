#pragma once

#include "features/messaging/data/models/group_message.h"
#include "features/messaging/data/models/message_participant.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// A member's role in one group conversation.
struct ConversationMemberPivot
{
    qint64 statut = 1; // 0 banned, 1 member, 2 administrator

    // Strict (json::JsonTypeError); a missing or null "statut" is 1.
    static ConversationMemberPivot fromJson(const boost::json::object &json);
    // {"statut"}.
    boost::json::object toJson() const;

    bool operator==(const ConversationMemberPivot &) const = default;
};

// One member listed in a group conversation.
struct ConversationMember
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    std::optional<QString> avatar;
    std::optional<ConversationMemberPivot> pivot;

    // Strict (json::JsonTypeError): "id" is required.
    static ConversationMember fromJson(const boost::json::object &json);
    // "id", "nom", "prenoms", "avatar", "pivot"; absent values as null.
    boost::json::object toJson() const;

    // prenoms then nom, an absent or empty part left out; "" when both are.
    QString fullName() const;

    bool operator==(const ConversationMember &) const = default;
};

// A group conversation. Groups created offline carry a negative id, owner 0 and the
// status text "1".
struct Conversation
{
    qint64 id = 0;
    qint64 idUtilisateur = 0; // the owner
    std::optional<QString> sujet;
    std::optional<QString> description;
    std::optional<QString> photo;
    std::optional<QString> type; // "public" or "prive"
    std::optional<QString> statut;
    std::optional<qint64> usersCount;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<MessageParticipant> owner;
    qint64 unreadCount = 0;
    std::optional<qint64> myStatut; // the signed-in user's role; none without a place
    std::optional<GroupMessage> lastMessage;
    std::optional<QList<ConversationMember>> users;

    // Strict (json::JsonTypeError) but for "statut": "id" and "id_utilisateur" are
    // required; "unread_count" is 0 when missing or null; "users_count", "my_statut" and
    // "users" are none then. "statut" takes any non-null value as its text (1 and "1"
    // both give "1").
    static Conversation fromJson(const boost::json::object &json);
    // The fifteen keys in the order above; absent values as null.
    boost::json::object toJson() const;

    // The type, lower-cased, is "public".
    bool isPublic() const;

    bool operator==(const Conversation &) const = default;
};

} // namespace kelza
