/*
 * Derives a user's rights in a group and the labels of its members from roles 0 (banned), 1
 * (member) and 2 (administrator). viewerOf condenses the group into a Viewer, which the two
 * permission checks then weigh against one member.
 */
#include "features/messaging/application/group_rights.h"

#include <algorithm>

namespace kelza::group_rights {

Viewer viewerOf(const Conversation &group, qint64 currentUserId)
{
    Viewer viewer;
    viewer.userId = currentUserId;
    viewer.owner = group.idUtilisateur == currentUserId;
    viewer.manager = viewer.owner || group.myStatut == 2;
    // Read from the role alone: an owner without "my_statut" is a manager but not a member.
    viewer.member = group.myStatut.value_or(0) >= 1;
    return viewer;
}

qint64 roleOf(const ConversationMember &member)
{
    return member.pivot ? member.pivot->statut : 1;
}

QList<ConversationMember> shownMembers(const Conversation &group)
{
    QList<ConversationMember> shown;
    for (const ConversationMember &member : group.users.value_or(QList<ConversationMember>()))
        if (roleOf(member) != 0)
            shown.append(member);
    return shown;
}

QString roleLabel(qint64 role)
{
    static const QStringList labels{QStringLiteral("Banni"), QStringLiteral("Membre"),
                                    QStringLiteral("Administrateur")};
    // The clamp keeps the index inside the three labels, as `at` needs: -1 reads "Banni" and 7
    // reads "Administrateur".
    return labels.at(std::clamp<qint64>(role, 0, 2));
}

QString memberLabel(const Conversation &group, const ConversationMember &member)
{
    // Being the creator wins over whatever role the pivot carries.
    return member.id == group.idUtilisateur ? roleLabel(2) : roleLabel(roleOf(member));
}

QString typeLabel(const Conversation &group)
{
    const QString type = group.type.value_or(QString());
    return type.isEmpty() ? type : type.left(1).toUpper() + type.mid(1);
}

bool mayManage(const Viewer &viewer, const Conversation &group, const ConversationMember &member)
{
    return viewer.manager && member.id != group.idUtilisateur && member.id != viewer.userId;
}

bool mayNameAdministrator(const Viewer &viewer, const Conversation &group, const ConversationMember &member)
{
    // An administrator can still be managed, just not named a second time.
    return mayManage(viewer, group, member) && roleOf(member) != 2;
}

} // namespace kelza::group_rights
