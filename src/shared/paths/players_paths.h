#pragma once

#include <QString>

// The paths of the people's pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::players_paths {

inline QString directory()
{
    return QStringLiteral("/users");
}

inline QString profile(qint64 userId)
{
    return QStringLiteral("/users/%1").arg(userId);
}

inline QString career(qint64 userId)
{
    return QStringLiteral("/users/%1/career").arg(userId);
}

inline QString ownCareer()
{
    return QStringLiteral("/career");
}

inline QString membershipCard()
{
    return QStringLiteral("/card");
}

} // namespace kelza::players_paths
