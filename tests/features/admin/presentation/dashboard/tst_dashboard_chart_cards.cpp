#include "core/constants/app_theme.h"
#include "features/admin/application/admin_dashboard_charts.h"
#include "features/admin/presentation/dashboard/dashboard_card.h"
#include "features/admin/presentation/dashboard/dashboard_chart_cards.h"
#include "platform/ui/theme_manager.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QAbstractAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplineSeries>
#include <QTest>

#include <memory>

using namespace kelza;

namespace {

QChart *chartIn(const QWidget *card, const char *name)
{
    const auto *view = card->findChild<QChartView *>(QString::fromLatin1(name));
    return view ? view->chart() : nullptr;
}

QString textOf(const QWidget *card, const char *name)
{
    const auto *label = card->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

QAbstractBarSeries *barsOf(QChart *chart)
{
    return static_cast<QAbstractBarSeries *>(chart->series().first());
}

MonthlyResult played(const char *month, qint64 home, qint64 draws, qint64 away, qint64 goals)
{
    return {QString::fromLatin1(month), home, draws, away, goals, home + draws + away};
}

// Horizontal grid lines only, dashed.
void checkGrid(QChart *chart)
{
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
        QVERIFY(!axis->isGridLineVisible());
    const QList<QAbstractAxis *> values = chart->axes(Qt::Vertical);
    QVERIFY(!values.isEmpty());
    QVERIFY(values.first()->isGridLineVisible());
    QCOMPARE(values.first()->gridLinePen().style(), Qt::CustomDashLine);
    QCOMPARE(values.first()->gridLinePen().dashPattern(), (QList<qreal>{4, 4}));
}

} // namespace

class TestDashboardChartCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    void resultsWithoutFinishedMatchesIsAText()
    {
        std::unique_ptr<DashboardCard> card(resultsCard({{"2025-01", 0, 0, 0, 5, 0}}));
        QCOMPARE(textOf(card.get(), "noResult"), "Aucun match terminé sur la période.");
        QVERIFY(!chartIn(card.get(), "resultsChart"));
    }

    void resultsBarsFollowTheModel()
    {
        const QList<MonthlyResult> months{played("2025-02", 3, 1, 2, 9), played("2025-03", 0, 0, 1, 1)};
        std::unique_ptr<DashboardCard> card(resultsCard(months));
        QChart *chart = chartIn(card.get(), "resultsChart");
        QVERIFY(chart);
        const QList<QBarSet *> sets = barsOf(chart)->barSets();
        const admin_charts::ResultsChart model = admin_charts::resultsChart(months);
        QCOMPARE(sets.size(), 3);
        for (qsizetype s = 0; s < 3; ++s) {
            QCOMPARE(sets.at(s)->count(), months.size());
            for (int i = 0; i < months.size(); ++i)
                QCOMPARE(sets.at(s)->at(i), model.sets[std::size_t(s)].at(i));
        }
        checkGrid(chart);
        QVERIFY(card->trailing());
    }

    void goalsAlwaysAChart()
    {
        std::unique_ptr<DashboardCard> empty(goalsCard({}));
        QChart *none = chartIn(empty.get(), "goalsChart");
        QVERIFY(none);
        QCOMPARE(barsOf(none)->barSets().first()->count(), 0);
        std::unique_ptr<DashboardCard> card(goalsCard({played("2025-02", 1, 0, 0, 7)}));
        QChart *chart = chartIn(card.get(), "goalsChart");
        QCOMPARE(barsOf(chart)->barSets().first()->at(0), 7.0);
        checkGrid(chart);
    }

    void summaryPointsPerWeek()
    {
        std::unique_ptr<DashboardCard> card(summaryCard(4, {{49, 1}, {50, 3}, {51, 0}}));
        QVERIFY(card->isDark());
        QCOMPARE(textOf(card.get(), "playedThisMonth"), "4");
        QChart *chart = chartIn(card.get(), "summaryChart");
        QVERIFY(chart);
        const auto *line = qobject_cast<QSplineSeries *>(chart->series().last());
        QVERIFY(line);
        QCOMPARE(line->count(), 3);
        for (QAbstractAxis *axis : chart->axes())
            QVERIFY(!axis->isGridLineVisible());
        std::unique_ptr<DashboardCard> none(summaryCard(0, {}));
        QCOMPARE(qobject_cast<QSplineSeries *>(chartIn(none.get(), "summaryChart")->series().last())->count(), 0);
    }

    void plansRingAndLines()
    {
        const QList<PlanStat> plans{{.id = 1, .nom = "Découverte", .count = 4, .montant = 0},
                                    {.id = 2, .nom = "Club", .count = 1, .montant = 100},
                                    {.id = 3, .nom = "Club Plus", .count = 3, .montant = 300}};
        std::unique_ptr<DashboardCard> card(plansCard(plans));
        QChart *ring = chartIn(card.get(), "plansRing");
        QVERIFY(ring);
        QStringList labels;
        for (const QPieSlice *slice : static_cast<QPieSeries *>(ring->series().first())->slices())
            labels.append(slice->label());
        QCOMPARE(labels, (QStringList{"25%", "75%"}));
        const QList<QWidget *> lines = card->findChildren<QWidget *>("planLine");
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first()->findChild<QLabel *>("planFigures")->text(), "4 · 0 F CFA");
        const auto colourOf = [](QWidget *line) { return line->findChild<ColourSquare *>()->color(); };
        const auto slices = static_cast<QPieSeries *>(ring->series().first())->slices();
        QCOMPARE(slices.at(0)->color(), colourOf(lines.at(1)));
        QCOMPARE(slices.at(1)->color(), colourOf(lines.at(2)));
        QVERIFY(colourOf(lines.at(0)) != colourOf(lines.at(1)));
    }

    // Past the five colours of the palette, a plan still gets a colour of its own, the same in
    // its section and its line, in both themes.
    void morePlansThanColoursStillTellApart()
    {
        QList<PlanStat> plans;
        for (int i = 0; i < 7; ++i)
            plans.append({.id = i + 1, .nom = QString::number(i), .count = 1, .montant = 100.0 * (i + 1)});
        for (const bool dark : {false, true}) {
            ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                        ui::ThemeManager::Transition::Immediate);
            std::unique_ptr<DashboardCard> card(plansCard(plans));
            const auto slices = static_cast<QPieSeries *>(chartIn(card.get(), "plansRing")->series().first())->slices();
            const QList<QWidget *> lines = card->findChildren<QWidget *>("planLine");
            QCOMPARE(slices.size(), plans.size());
            QCOMPARE(lines.size(), plans.size());
            QList<QColor> seen;
            for (qsizetype i = 0; i < slices.size(); ++i) {
                const QColor colour = slices.at(i)->color();
                QCOMPARE(lines.at(i)->findChild<ColourSquare *>()->color(), colour);
                QVERIFY2(!seen.contains(colour), qPrintable(QString::number(i)));
                seen.append(colour);
            }
        }
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    void plansWithoutPositiveTotalIsAText()
    {
        std::unique_ptr<DashboardCard> card(plansCard(
            {{.id = 1, .nom = "A", .count = 1, .montant = -300}, {.id = 2, .nom = "B", .count = 1, .montant = 100}}));
        QVERIFY(!chartIn(card.get(), "plansRing"));
        QCOMPARE(textOf(card.get(), "noPlan"), "Aucun abonnement pour l'instant.");
        QCOMPARE(card->findChildren<QWidget *>("planLine").size(), 2);
    }

    void performanceLine()
    {
        std::unique_ptr<DashboardCard> empty(performanceCard({}));
        QCOMPARE(textOf(empty.get(), "noPerformance"), "Aucune performance enregistrée.");
        std::unique_ptr<DashboardCard> card(performanceCard({{"2025-03", 62.5}, {"2025-04", 70}}));
        QChart *chart = chartIn(card.get(), "performanceChart");
        QVERIFY(chart);
        const auto *line = qobject_cast<QSplineSeries *>(chart->series().last());
        QCOMPARE(line->count(), 2);
        QCOMPARE(line->at(0).y(), 62.5);
        checkGrid(chart);
    }
};

KELZA_TEST_MAIN(TestDashboardChartCards)
#include "tst_dashboard_chart_cards.moc"
