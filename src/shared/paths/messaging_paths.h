#pragma once

#include <QString>

// The paths of the messaging pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::messaging_paths {

inline QString conversations()
{
    return QStringLiteral("/messaging");
}

inline QString privateChat(qint64 userId)
{
    return QStringLiteral("/messaging/private/%1").arg(userId);
}

inline QString directory()
{
    return QStringLiteral("/messaging/directory");
}

inline QString createGroup()
{
    return QStringLiteral("/messaging/groups/create");
}

inline QString group(qint64 id)
{
    return QStringLiteral("/messaging/groups/%1").arg(id);
}

inline QString groupDetails(qint64 id)
{
    return QStringLiteral("/messaging/groups/%1/details").arg(id);
}

inline QString editGroup(qint64 id)
{
    return QStringLiteral("/messaging/groups/%1/edit").arg(id);
}

} // namespace kelza::messaging_paths
