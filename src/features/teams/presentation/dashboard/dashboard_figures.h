#pragma once

#include "features/teams/data/models/team_dashboard.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The numbers and texts of the team dashboard, apart from the widgets that show them.
namespace kelza::dashboard_figures {

// The value axis of a chart: from 0 to `maxY`, labelled every `step` units.
struct AxisScale
{
    qint64 maxY = 2;
    qint64 step = 1;
    bool operator==(const AxisScale &) const = default;
};

// A label every ceil(maxY / 5) units when maxY is above 6, else every unit.
qint64 labelStep(qint64 maxY);
// One above the largest of 1 and every win, draw and defeat count.
AxisScale resultsScale(const QList<MonthResult> &months);
// One above the largest of 1 and every month's goals.
AxisScale goalsScale(const QList<MonthResult> &months);
// One above the largest of 1 and every count of the matrix, drawn or not; a label at
// every unit.
AxisScale membersScale(const CategoryMatrix &matrix);

// The bottom label of the goals line at position `index`: the month's short name at even
// positions inside the list, nothing elsewhere.
QString goalsLabelAt(const QList<MonthResult> &months, qsizetype index);

// The text up to the first blank.
QString firstWord(const QString &text);

// "2" for a whole number, else two decimals with a decimal point ("1.50").
QString averageText(double average);

// Statistic tiles per row for the content width: 6 from 900, 3 from 560, else 2.
int tilesPerRow(int width);
// Whether the cards stand in two columns (from 900).
bool twoColumns(int width);

// The members table of the dashboard: the seven age categories, then "Non renseigné"
// when some gender counts members under it.
struct CategoryTable
{
    struct Row
    {
        QString gender;
        QList<qint64> counts; // one per column
        // Every count of the gender, categories that are no column included.
        qint64 total = 0;
    };
    QStringList columns;
    QList<Row> rows;
    QList<qint64> columnTotals;
    // The sum of the genders' totals.
    qint64 grandTotal = 0;
};
CategoryTable categoryTable(const CategoryMatrix &matrix);

// The score pill of a recent match: "h - a" (a missing side counts 0) when either side is
// set, else "VS".
QString scoreText(const RecentMatch &match);
// The day ("—" without one), then " à " and the first five characters of the time when it
// has at least five.
QString whenText(const std::optional<QString> &date, const std::optional<QString> &time);
// "{f} terminée(s), {o} en cours".
QString activitiesSubtitle(qint64 finished, qint64 ongoing);
// The time since the task was created and "par {owner}", the empty parts dropped, joined
// by " · ".
QString taskDetail(const team_dashboard::DashboardTask &task, const QDateTime &now = QDateTime::currentDateTime());
// The average skill value to the nearest whole number (halves away from zero), "/100".
QString performerScore(double moyenne);

} // namespace kelza::dashboard_figures
