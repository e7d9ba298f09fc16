#pragma once

#include <QString>

// The paths of the competitions' pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::competitions_paths {

inline QString list()
{
    return QStringLiteral("/competitions");
}

inline QString create()
{
    return QStringLiteral("/competitions/create");
}

inline QString competition(qint64 id)
{
    return QStringLiteral("/competitions/%1").arg(id);
}

// The standings of every competition.
inline QString rankings()
{
    return QStringLiteral("/rankings");
}

// `type`: "equipes", "terrains" or "utilisateurs".
inline QString resources(qint64 id, const QString &type)
{
    return QStringLiteral("/competitions/%1/resources/%2").arg(QString::number(id), type);
}

// The players' selection of one registered team.
inline QString teamSelection(qint64 id, qint64 teamId)
{
    return QStringLiteral("/competitions/%1/teams/%2/selection").arg(id).arg(teamId);
}

} // namespace kelza::competitions_paths
