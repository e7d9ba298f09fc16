#pragma once

#include <QString>

// The paths of the sign-in pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::auth_paths {

inline QString login()
{
    return QStringLiteral("/login");
}

inline QString registration()
{
    return QStringLiteral("/register");
}

inline QString forgotPassword()
{
    return QStringLiteral("/forgot-password");
}

} // namespace kelza::auth_paths
