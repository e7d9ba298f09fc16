#pragma once

#include <QString>

// The paths of the fields' pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::fields_paths {

inline QString list()
{
    return QStringLiteral("/fields");
}

inline QString create()
{
    return QStringLiteral("/fields/create");
}

} // namespace kelza::fields_paths
