#pragma once

#include "features/teams/data/models/team_dashboard.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace kelza {

namespace ui {
struct ThemeData;
}

// A colour of the charts, read from the theme each time the theme changes.
using ChartColor = std::function<QColor(const ui::ThemeData &theme)>;

// The colours of the results, shared by every chart and legend of the team dashboard.
struct ResultColors
{
    QColor win;
    QColor draw;
    QColor defeat;
    static ResultColors of(const ui::ThemeData &theme);
};

// One of the result colours, as the theme gives it.
using ResultColor = QColor ResultColors::*;

// The colour of the gender at `index` in the members chart (four colours, then again).
QColor genderColor(const ui::ThemeData &theme, qsizetype index);

// The charts below are drawn by the charts library (platform/charts/chart_module.h), which
// the first of them built loads; each has its legend (shared/widgets/chart_legend.h).

// Wins, draws and defeats per month, three bars a month, with their legend.
class ResultsBarChart : public QWidget
{
    Q_OBJECT

public:
    explicit ResultsBarChart(const QList<MonthResult> &months, QWidget *parent = nullptr);
};

// The split of all results as a ring, the total in its hole, and a legend of the three
// counts; "Aucun match joué" alone when there is no result.
class ResultsDonut : public QWidget
{
    Q_OBJECT

public:
    ResultsDonut(qint64 wins, qint64 draws, qint64 defeats, QWidget *parent = nullptr);
};

// Goals scored per month as a curved line over a filled area; a month label at every
// other point.
class GoalsLineChart : public QWidget
{
    Q_OBJECT

public:
    GoalsLineChart(const QList<MonthResult> &months, ChartColor color, int height, QWidget *parent = nullptr);
};

// Members per category (`categories`, in order) with one bar per gender of `matrix`.
class CategoryGenderChart : public QWidget
{
    Q_OBJECT

public:
    CategoryGenderChart(const CategoryMatrix &matrix, const QStringList &categories, QWidget *parent = nullptr);
};

} // namespace kelza
