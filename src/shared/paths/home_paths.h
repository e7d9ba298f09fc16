#pragma once

#include <QString>

// The paths of the shell's own pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::home_paths {

inline QString more()
{
    return QStringLiteral("/more");
}

} // namespace kelza::home_paths
