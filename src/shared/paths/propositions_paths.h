#pragma once

#include <QString>

// The paths of the friendly-match proposals' pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::propositions_paths {

inline QString list()
{
    return QStringLiteral("/propositions");
}

} // namespace kelza::propositions_paths
