#pragma once

#include <QString>

// The paths of the account pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::account_paths {

inline QString profile()
{
    return QStringLiteral("/profile");
}

inline QString settings()
{
    return QStringLiteral("/settings");
}

inline QString password()
{
    return QStringLiteral("/settings/password");
}

// `type`: "email" or "telephone".
inline QString contact(const QString &type)
{
    return QStringLiteral("/settings/contact/%1").arg(type);
}

} // namespace kelza::account_paths
