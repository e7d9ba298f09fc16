#include "features/admin/application/admin_dashboard_charts.h"

#include "shared/utils/amount_text.h"
#include "shared/utils/french_dates.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelza::admin_charts {

namespace {

// One above the largest of `floor` and every value, never past the largest integer.
qint64 axisEnd(const QList<qint64> &values, qint64 floor, qint64 above)
{
    qint64 top = floor;
    for (const qint64 value : values)
        top = std::max(top, value);
    return top > std::numeric_limits<qint64>::max() - above ? std::numeric_limits<qint64>::max() : top + above;
}

QString wholeText(double value)
{
    const double rounded = std::round(value);
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 0);
}

} // namespace

QString monthLabel(const QString &month)
{
    // A year and a month, nothing more: "2025-08-01" is not a month.
    static const QRegularExpression yearAndMonth(QStringLiteral("^\\d{4}-\\d{2}$"));
    const QDate date =
        yearAndMonth.match(month).hasMatch() ? QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate) : QDate();
    return date.isValid() ? french_dates::chartMonthLabel(date.month()) : month;
}

ResultsChart resultsChart(const QList<MonthlyResult> &months)
{
    ResultsChart chart;
    chart.empty = std::all_of(months.begin(), months.end(), [](const MonthlyResult &m) { return m.matches == 0; });
    QList<qint64> values;
    for (const MonthlyResult &month : months) {
        chart.labels.append(monthLabel(month.month));
        const std::array<qint64, 3> counts{month.homeWins, month.draws, month.awayWins};
        for (std::size_t set = 0; set < counts.size(); ++set) {
            chart.sets[set].append(qreal(counts[set]));
            chart.tips[set].append(kResultSeries.at(qsizetype(set)) + QStringLiteral(" : ") +
                                   QString::number(counts[set]));
            values.append(counts[set]);
        }
    }
    chart.axis.maxY = axisEnd(values, 1, 1);
    return chart;
}

GoalsChart goalsChart(const QList<MonthlyResult> &months)
{
    GoalsChart chart;
    QList<qint64> values;
    for (const MonthlyResult &month : months) {
        chart.labels.append(monthLabel(month.month));
        chart.goals.append(qreal(month.goals));
        chart.tips.append(QString::number(month.goals) + QStringLiteral(" but(s) · ") + QString::number(month.matches) +
                          QStringLiteral(" match(s)"));
        values.append(month.goals);
    }
    chart.axis.maxY = axisEnd(values, 1, 2);
    return chart;
}

SummaryChart summaryChart(qint64 playedThisMonth, const QList<WeekCount> &weeks)
{
    SummaryChart chart;
    chart.played = QString::number(playedThisMonth);
    QList<qint64> values;
    for (qsizetype i = 0; i < weeks.size(); ++i) {
        chart.points.append(qreal(weeks.at(i).matches));
        chart.labels.append(QStringLiteral("S") + QString::number(i + 1));
        values.append(weeks.at(i).matches);
    }
    chart.axis.maxY = axisEnd(values, 1, 1);
    return chart;
}

PlansChart plansChart(const QList<PlanStat> &plans)
{
    PlansChart chart;
    double total = 0;
    for (const PlanStat &plan : plans)
        total += plan.montant;
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const PlanStat &plan = plans.at(i);
        chart.lines.append(
            {plan.nom, QString::number(plan.count) + QStringLiteral(" · ") + amountText(plan.montant), i});
        // Amounts may be negative: with a total not above 0 no share can be drawn.
        if (plan.montant > 0 && total > 0 && std::isfinite(total))
            chart.sections.append({plan.montant, wholeText(plan.montant / total * 100) + QStringLiteral("%"), i});
    }
    return chart;
}

PerformanceChart performanceChart(const QList<PerfMonth> &months)
{
    PerformanceChart chart;
    for (const PerfMonth &month : months) {
        chart.labels.append(monthLabel(month.month));
        chart.values.append(month.avg);
    }
    return chart;
}

} // namespace kelza::admin_charts
