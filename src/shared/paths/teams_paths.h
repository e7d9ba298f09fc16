#pragma once

#include <QString>

// The paths of the teams' pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::teams_paths {

inline QString list()
{
    return QStringLiteral("/teams");
}

inline QString create()
{
    return QStringLiteral("/teams/create");
}

inline QString team(qint64 id)
{
    return QStringLiteral("/teams/%1").arg(id);
}

inline QString members(qint64 id)
{
    return QStringLiteral("/teams/%1/members").arg(id);
}

inline QString addMember(qint64 id)
{
    return QStringLiteral("/teams/%1/add-member").arg(id);
}

inline QString performances(qint64 id)
{
    return QStringLiteral("/teams/%1/performances").arg(id);
}

inline QString myTeam()
{
    return QStringLiteral("/my-team");
}

} // namespace kelza::teams_paths
