#pragma once

#include "features/messaging/data/models/conversation.h"

#include <QList>
#include <QString>

// What the signed-in user may do in a group, and how its members show.
namespace kelza::group_rights {

// The signed-in user as a group sees them (-1 as the id when nobody is signed in).
struct Viewer
{
    qint64 userId = -1;
    bool owner = false; // the group's "id_utilisateur"
    bool manager = false; // the owner, or an administrator of the group (role 2)
    bool member = false; // a role of 1 or more ("my_statut", 0 when absent)
};

Viewer viewerOf(const Conversation &group, qint64 currentUserId);

// A member's role: the pivot's "statut", 1 without pivot.
qint64 roleOf(const ConversationMember &member);
// The members listed: every one whose role is not 0, in the order received.
QList<ConversationMember> shownMembers(const Conversation &group);
// "Banni", "Membre" or "Administrateur", the role held within 0..2.
QString roleLabel(qint64 role);
// Under a member's name: "Administrateur" for the group's creator, else the role's label.
QString memberLabel(const Conversation &group, const ConversationMember &member);
// The group's type with its first letter upper-cased; "" without a type.
QString typeLabel(const Conversation &group);

// Whether the viewer may act on that member's row at all: a manager, on anybody but the
// creator and themselves.
bool mayManage(const Viewer &viewer, const Conversation &group, const ConversationMember &member);
// Whether "Nommer Admin" shows on that member's row.
bool mayNameAdministrator(const Viewer &viewer, const Conversation &group, const ConversationMember &member);

} // namespace kelza::group_rights
