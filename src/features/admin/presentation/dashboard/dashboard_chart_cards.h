#pragma once

#include "features/admin/data/models/admin_models.h"

#include <QList>

namespace kelza {

class DashboardCard;

// The five chart cards of the dashboard: results and goals by month, this month's summary
// (the dark card), the split of subscription amounts by plan, and performance by month.
DashboardCard *resultsCard(const QList<MonthlyResult> &months);
DashboardCard *goalsCard(const QList<MonthlyResult> &months);
DashboardCard *summaryCard(qint64 playedThisMonth, const QList<WeekCount> &weeks);
DashboardCard *plansCard(const QList<PlanStat> &plans);
DashboardCard *performanceCard(const QList<PerfMonth> &months);

} // namespace kelza
