#pragma once

#include "features/teams/data/models/team_dashboard.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>

QT_BEGIN_NAMESPACE
class QAreaSeries;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QPieSlice;
class QXYSeries;
QT_END_NAMESPACE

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

// A filled dot 10 across and a small label; only as wide as it needs.
class LegendDot : public QWidget
{
    Q_OBJECT

public:
    LegendDot(ChartColor color, const QString &label, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    // The dot's colour in the current theme.
    QColor color() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChartColor m_color;
    QString m_label;
};

// A chart with a value axis and a category axis, labelled in the theme's small style.
class AxisChart : public QWidget
{
    Q_OBJECT

public:
    QChart *chart() const;

protected:
    explicit AxisChart(QWidget *parent);
    // Shows `chart` `height` high, the labels of its vertical axis in `labelSpace` left
    // of the plot, and styles its axes and colours its series, again at every theme change.
    QChartView *showChart(QChart *chart, int height, int labelSpace);
    // Gives the series their colours in `theme`.
    virtual void colourSeries(const ui::ThemeData &theme) = 0;

private:
    void applyTheme();

    QChartView *m_view = nullptr;
};

// Wins, draws and defeats per month, three bars a month, with their legend.
class ResultsBarChart : public AxisChart
{
    Q_OBJECT

public:
    explicit ResultsBarChart(const QList<MonthResult> &months, QWidget *parent = nullptr);

private:
    void colourSeries(const ui::ThemeData &theme) override;

    QList<std::pair<QBarSet *, ResultColor>> m_sets;
};

// The split of all results as a ring, the total in its hole, and a legend of the three
// counts; "Aucun match joué" alone when there is no result.
class ResultsDonut : public QWidget
{
    Q_OBJECT

public:
    ResultsDonut(qint64 wins, qint64 draws, qint64 defeats, QWidget *parent = nullptr);
    // Null when there is no result.
    QChart *chart() const;

private:
    void applyTheme();

    QChartView *m_view = nullptr;
    QList<std::pair<QPieSlice *, ResultColor>> m_slices;
};

// Goals scored per month as a curved line over a filled area; a month label at every
// other point.
class GoalsLineChart : public AxisChart
{
    Q_OBJECT

public:
    GoalsLineChart(const QList<MonthResult> &months, ChartColor color, int height, QWidget *parent = nullptr);

private:
    void colourSeries(const ui::ThemeData &theme) override;

    ChartColor m_color;
    QXYSeries *m_line = nullptr;
    QAreaSeries *m_area = nullptr;
};

// Members per category (`categories`, in order) with one bar per gender of `matrix`.
class CategoryGenderChart : public AxisChart
{
    Q_OBJECT

public:
    CategoryGenderChart(const CategoryMatrix &matrix, const QStringList &categories, QWidget *parent = nullptr);

private:
    void colourSeries(const ui::ThemeData &theme) override;

    QBarSeries *m_series = nullptr;
};

} // namespace kelza
