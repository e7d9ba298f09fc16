#pragma once

#include "features/admin/application/admin_dashboard_figures.h"
#include "features/admin/data/models/admin_models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// What the dashboard's five charts draw, computed apart from the widgets: labels, values,
// axis ends, tooltips, ring sections and colours. Entry i of a list stands at x = i.
namespace kelza::admin_charts {

// The month of an entry: its `month` text plus "-01" read as a date gives "janv" … "déc";
// a text that does not read is shown as sent. The year is never shown.
QString monthLabel(const QString &month);

// The value axis: from 0 to maxY, a label every `step`.
struct Axis
{
    qint64 maxY = 2;
    qint64 step = 1;

    bool operator==(const Axis &) const = default;
};

// Three bars a month (home wins, draws, away wins); nothing to draw when no month has a
// finished match.
struct ResultsChart
{
    bool empty = true;
    QStringList labels;
    // home, draws, away: one value a month each.
    std::array<QList<qreal>, 3> sets;
    // "Domicile : 3": one text a month for each set.
    std::array<QStringList, 3> tips;
    Axis axis;
};
inline const QStringList kResultSeries{QStringLiteral("Domicile"), QStringLiteral("Nuls"), QStringLiteral("Extérieur")};
inline const std::array<admin_dashboard::Tone, 3> kResultTones{
    admin_dashboard::Tone::Success, admin_dashboard::Tone::Amber, admin_dashboard::Tone::Blue};
ResultsChart resultsChart(const QList<MonthlyResult> &months);

// One bar of goals a month, always drawn (no bar for an empty list).
struct GoalsChart
{
    QStringList labels;
    QList<qreal> goals;
    // "7 but(s) · 3 match(s)".
    QStringList tips;
    Axis axis;
};
GoalsChart goalsChart(const QList<MonthlyResult> &months);

// This month's matches played and a point a week, labelled "S1", "S2"…
struct SummaryChart
{
    QString played;
    QList<qreal> points;
    QStringList labels;
    Axis axis;
};
SummaryChart summaryChart(qint64 playedThisMonth, const QList<WeekCount> &weeks);

// The palette of the plans, by position in the whole list; the plans past its end get
// further colours of their own.
inline const std::array<admin_dashboard::Tone, 5> kPlanPalette{
    admin_dashboard::Tone::Green, admin_dashboard::Tone::Blue, admin_dashboard::Tone::Amber,
    admin_dashboard::Tone::Violet, admin_dashboard::Tone::Red};

struct PlanSection
{
    qreal amount = 0;
    // round(amount / total × 100) and "%".
    QString label;
    // The plan's position in the whole list, which gives its colour.
    qsizetype colour = 0;

    bool operator==(const PlanSection &) const = default;
};

struct PlanLine
{
    QString name;
    // count, " · " and the amount in francs CFA.
    QString figures;
    qsizetype colour = 0;

    bool operator==(const PlanLine &) const = default;
};

// A ring section for each plan of positive amount (none when the total is not above 0), a
// line for every plan.
struct PlansChart
{
    QList<PlanSection> sections;
    QList<PlanLine> lines;
};
PlansChart plansChart(const QList<PlanStat> &plans);

// A point a month on an axis fixed from 0 to 100, labelled every 25; nothing to draw without
// months.
struct PerformanceChart
{
    QStringList labels;
    QList<qreal> values;
    Axis axis{100, 25};
};
PerformanceChart performanceChart(const QList<PerfMonth> &months);

} // namespace kelza::admin_charts
