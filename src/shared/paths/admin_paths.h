#pragma once

#include <QString>

// The paths of the administration pages.
// One function per page; the route of each is declared with its feature's routes.
namespace kelza::admin_paths {

inline QString dashboard()
{
    return QStringLiteral("/admin");
}

inline QString teams()
{
    return QStringLiteral("/admin/teams");
}

inline QString fields()
{
    return QStringLiteral("/admin/fields");
}

inline QString competitions()
{
    return QStringLiteral("/admin/competitions");
}

inline QString users()
{
    return QStringLiteral("/admin/users");
}

inline QString moderation()
{
    return QStringLiteral("/admin/moderation");
}

inline QString plans()
{
    return QStringLiteral("/admin/plans");
}

inline QString newPlan()
{
    return QStringLiteral("/admin/plans/new");
}

inline QString editPlan(qint64 id)
{
    return QStringLiteral("/admin/plans/%1/edit").arg(id);
}

// `table`: the key of the record's kind, AdminEntity::key() ("utilisateurs", "equipes",
// "competitions", "terrains"); another text leads back to the administration's home.
inline QString manage(const QString &table, qint64 id)
{
    return QStringLiteral("/admin/manage/%1/%2").arg(table, QString::number(id));
}

// Where the status pages of the records of `table` stand: each is this path, "/" and an id.
inline QString manageTable(const QString &table)
{
    return QStringLiteral("/admin/manage/") + table;
}

} // namespace kelza::admin_paths
