#pragma once

#include <QString>

// The paths of the news pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::news_paths {

// The news feed, the home page.
inline QString feed()
{
    return QStringLiteral("/");
}

inline QString post(qint64 id)
{
    return QStringLiteral("/news/%1").arg(id);
}

inline QString compose()
{
    return QStringLiteral("/news/compose");
}

} // namespace kelza::news_paths
