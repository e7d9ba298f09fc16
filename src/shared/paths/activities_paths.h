#pragma once

#include <QString>

// The paths of the activities' pages and of the calendar.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::activities_paths {

inline QString list()
{
    return QStringLiteral("/activities");
}

inline QString activity(qint64 id)
{
    return QStringLiteral("/activities/%1").arg(id);
}

inline QString calendar()
{
    return QStringLiteral("/calendar");
}

} // namespace kelza::activities_paths
