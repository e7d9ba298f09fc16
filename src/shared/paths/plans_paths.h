#pragma once

#include <QString>

// The paths of the subscription plans pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::plans_paths {

inline QString list()
{
    return QStringLiteral("/plans");
}

} // namespace kelza::plans_paths
