#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace kelza::devserver {

// What the server computes for one team from the records: its match record, its
// members' counters and skills, and its dashboard (figures, results by month, recent
// matches, activities, tasks, members by gender and category, best performers).
class TeamFiguresApi
{
public:
    explicit TeamFiguresApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    static inline const QString skillsTable = QStringLiteral("skills");
    static inline const QString tasksTable = QStringLiteral("tasks");

private:
    HttpResponse statistics(const ApiCall &call) const;
    HttpResponse memberStats(const ApiCall &call) const;
    HttpResponse dashboard(const ApiCall &call) const;

    // The ids of the users holding a post in the team, in the order of their posts.
    QList<qint64> memberIds(qint64 teamId) const;
    // The team's played matches (finished or live), most recent first.
    QList<QJsonObject> playedMatches(qint64 teamId) const;
    QJsonObject figures(qint64 teamId, const QList<QJsonObject> &matches) const;
    QJsonArray resultsByMonth(qint64 teamId, const QList<QJsonObject> &matches) const;
    QJsonArray recentMatches(const QList<QJsonObject> &matches) const;
    QJsonObject activities(qint64 teamId) const;
    QJsonArray tasks(qint64 teamId) const;
    QJsonObject categoryMatrix(qint64 teamId) const;
    QJsonArray topPerformers(const QList<qint64> &members) const;

    ServerContext &m_context;
};

} // namespace kelza::devserver
