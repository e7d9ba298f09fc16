#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kelza::devserver {

// The administrators' dashboard, computed from the records at each request: the platform's
// counts, six months of results, this month's weeks, the managers (holders of honorary and
// administrative posts), recent matches, activities, tasks, subscriptions per plan, monthly
// evaluation averages and the best-rated players. Administrators only.
class AdminDashboardApi
{
public:
    explicit AdminDashboardApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    // Test switch: answer zero counts and empty lists, so that every empty state shows.
    void setEmpty(bool empty) { m_empty = empty; }

    static inline const QString subscriptionsTable = QStringLiteral("subscriptions");
    // The months of results, the current one last.
    static constexpr int resultMonths = 6;

private:
    HttpResponse dashboard() const;
    QJsonObject counts() const;
    QJsonArray resultsByMonth() const;
    QJsonArray matchesByWeek() const;
    QJsonArray managers() const;
    QJsonArray recentEvents() const;
    QJsonObject activities() const;
    QJsonArray tasks() const;
    QJsonArray subscriptionsByPlan() const;
    QJsonArray performanceByMonth() const;
    QJsonArray topPerformers() const;

    ServerContext &m_context;
    bool m_empty = false;
};

} // namespace kelza::devserver
