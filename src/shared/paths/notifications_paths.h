#pragma once

#include <QString>

// The paths of the notifications pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::notifications_paths {

inline QString list()
{
    return QStringLiteral("/notifications");
}

} // namespace kelza::notifications_paths
