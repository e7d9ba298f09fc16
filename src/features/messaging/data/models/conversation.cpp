/*
 * Converts group conversations, their members and the members' roles between JSON and value types.
 * Parsing descends from a conversation into its owner, last message and members, and from a member
 * into its pivot; writing follows the same tree, so both directions must agree on the keys.
 * ConversationsRepository gives both conversions to its base class, so a change here affects
 * cached records as well as API answers.
 */
#include "features/messaging/data/models/conversation.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"
#include "platform/json/lenient_text.h"
#include "shared/utils/person_name.h"

#include <boost/json/object.hpp>

namespace kelza {

ConversationMemberPivot ConversationMemberPivot::fromJson(const boost::json::object &json)
{
    return {json::readIntOr(json, "statut", 1)};
}

boost::json::object ConversationMemberPivot::toJson() const
{
    return {{"statut", statut}};
}

ConversationMember ConversationMember::fromJson(const boost::json::object &json)
{
    using namespace json;
    ConversationMember member;
    member.id = readInt(json, "id");
    member.nom = readOptionalString(json, "nom");
    member.prenoms = readOptionalString(json, "prenoms");
    member.avatar = readOptionalString(json, "avatar");
    // A missing pivot stays none and is not turned into role 1; that default applies only inside a
    // pivot that is present. toJson() keeps the difference by writing null.
    member.pivot = readOptionalRecord(json, "pivot", &ConversationMemberPivot::fromJson);
    return member;
}

boost::json::object ConversationMember::toJson() const
{
    using json::toJsonValue;
    boost::json::object out;
    out["id"] = id;
    out["nom"] = toJsonValue(nom);
    out["prenoms"] = toJsonValue(prenoms);
    out["avatar"] = toJsonValue(avatar);
    out["pivot"] = json::recordOrNull(pivot);
    return out;
}

QString ConversationMember::fullName() const
{
    return joinNames(prenoms, nom);
}

// Nothing is caught here, so an error thrown while reading a nested record fails the whole
// conversation.
Conversation Conversation::fromJson(const boost::json::object &json)
{
    using namespace json;
    Conversation conversation;
    conversation.id = readInt(json, "id");
    conversation.idUtilisateur = readInt(json, "id_utilisateur");
    conversation.sujet = readOptionalString(json, "sujet");
    conversation.description = readOptionalString(json, "description");
    conversation.photo = readOptionalString(json, "photo");
    conversation.type = readOptionalString(json, "type");
    // Read leniently because the value may come as a number or as text; create() writes it as
    // text. toJson() writes the text form, so 1 from the server is "1" after a round trip.
    conversation.statut = readLenientText(json, "statut");
    conversation.usersCount = readOptionalInt(json, "users_count");
    conversation.createdAt = readOptionalString(json, "created_at");
    conversation.updatedAt = readOptionalString(json, "updated_at");
    conversation.owner = readOptionalRecord(json, "owner", &MessageParticipant::fromJson);
    conversation.unreadCount = readIntOr(json, "unread_count", 0);
    // Kept optional rather than given a default, since 0 already means banned.
    conversation.myStatut = readOptionalInt(json, "my_statut");
    conversation.lastMessage = readOptionalRecord(json, "last_message", &GroupMessage::fromJson);
    conversation.users = readOptionalRecordList(json, "users", &ConversationMember::fromJson);
    return conversation;
}

boost::json::object Conversation::toJson() const
{
    using json::toJsonValue;
    boost::json::object out;
    out["id"] = id;
    out["id_utilisateur"] = idUtilisateur;
    out["sujet"] = toJsonValue(sujet);
    out["description"] = toJsonValue(description);
    out["photo"] = toJsonValue(photo);
    out["type"] = toJsonValue(type);
    out["statut"] = toJsonValue(statut);
    out["users_count"] = toJsonValue(usersCount);
    out["created_at"] = toJsonValue(createdAt);
    out["updated_at"] = toJsonValue(updatedAt);
    out["owner"] = json::recordOrNull(owner);
    out["unread_count"] = unreadCount;
    out["my_statut"] = toJsonValue(myStatut);
    out["last_message"] = json::recordOrNull(lastMessage);
    out["users"] = json::recordArrayOrNull(users);
    return out;
}

bool Conversation::isPublic() const
{
    // An absent type becomes an empty text and so counts as not public. "PUBLIC" matches, but the
    // text is not trimmed, so "public " does not.
    return type.value_or(QString()).toLower() == u"public";
}

} // namespace kelza
