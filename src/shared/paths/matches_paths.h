#pragma once

#include <QString>

// The paths of the matches' pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::matches_paths {

inline QString list()
{
    return QStringLiteral("/matches");
}

inline QString create()
{
    return QStringLiteral("/matches/create");
}

inline QString friendly()
{
    return QStringLiteral("/matches/friendly");
}

inline QString match(qint64 id)
{
    return QStringLiteral("/matches/%1").arg(id);
}

inline QString edit(qint64 id)
{
    return QStringLiteral("/matches/%1/edit").arg(id);
}

inline QString live(qint64 id)
{
    return QStringLiteral("/matches/%1/live").arg(id);
}

inline QString media(qint64 id)
{
    return QStringLiteral("/matches/%1/media").arg(id);
}

} // namespace kelza::matches_paths
