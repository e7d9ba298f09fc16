#include "features/admin/application/admin_dashboard_charts.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

using namespace kelza;
using namespace kelza::admin_charts;

Q_DECLARE_METATYPE(QList<MonthlyResult>)
Q_DECLARE_METATYPE(QList<PlanStat>)
Q_DECLARE_METATYPE(QList<PlanSection>)

namespace {

MonthlyResult month(const char *name, qint64 home, qint64 draws, qint64 away, qint64 goals, qint64 matches)
{
    return {QString::fromUtf8(name), home, draws, away, goals, matches};
}

PlanStat plan(const char *name, double montant, qint64 count = 1)
{
    return {.id = 1, .nom = QString::fromUtf8(name), .count = count, .montant = montant};
}

} // namespace

class TestAdminDashboardCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void monthLabels_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("label");
        const QStringList labels{"janv", "févr", "mars", "avr", "mai", "juin",
                                 "juil", "août", "sept", "oct", "nov", "déc"};
        for (int m = 1; m <= 12; ++m)
            QTest::addRow("month %d", m) << QStringLiteral("2025-%1").arg(m, 2, 10, QLatin1Char('0'))
                                         << labels.at(m - 1);
        QTest::newRow("another year") << "1999-02"
                                      << "févr";
        QTest::newRow("month 13 as sent") << "2025-13"
                                          << "2025-13";
        QTest::newRow("month 00 as sent") << "2025-00"
                                          << "2025-00";
        QTest::newRow("one digit as sent") << "2025-8"
                                           << "2025-8";
        QTest::newRow("a full date as sent") << "2025-08-01"
                                             << "2025-08-01";
        QTest::newRow("a word as sent") << "août"
                                        << "août";
        QTest::newRow("empty") << ""
                               << "";
    }

    void monthLabels()
    {
        QFETCH(QString, month);
        QFETCH(QString, label);
        QCOMPARE(monthLabel(month), label);
    }

    void resultsAxisAndEmptiness_data()
    {
        QTest::addColumn<QList<MonthlyResult>>("months");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<qint64>("maxY");
        QTest::newRow("no month") << QList<MonthlyResult>{} << true << qint64(2);
        QTest::newRow("goals without finished match")
            << QList<MonthlyResult>{month("2025-01", 0, 0, 0, 4, 0), month("2025-02", 0, 0, 0, 0, 0)} << true
            << qint64(2);
        QTest::newRow("zeros") << QList<MonthlyResult>{month("2025-01", 0, 1, 0, 0, 1)} << false << qint64(2);
        QTest::newRow("largest 3") << QList<MonthlyResult>{month("2025-01", 3, 1, 2, 9, 6)} << false << qint64(4);
        QTest::newRow("across months") << QList<MonthlyResult>{month("2025-01", 1, 0, 0, 1, 1),
                                                               month("2025-02", 0, 0, 5, 9, 5)}
                                       << false << qint64(6);
        QTest::newRow("huge") << QList<MonthlyResult>{month("2025-01", std::numeric_limits<qint64>::max(), 0, 0, 0, 1)}
                              << false << std::numeric_limits<qint64>::max();
    }

    void resultsAxisAndEmptiness()
    {
        QFETCH(QList<MonthlyResult>, months);
        QFETCH(bool, empty);
        QFETCH(qint64, maxY);
        const ResultsChart chart = resultsChart(months);
        QCOMPARE(chart.empty, empty);
        QCOMPARE(chart.axis.maxY, maxY);
        QCOMPARE(chart.axis.step, 1);
        for (const QList<qreal> &set : chart.sets)
            QCOMPARE(set.size(), months.size());
    }

    void resultsBarsAndTips()
    {
        const ResultsChart chart = resultsChart({month("2025-02", 3, 2, 1, 9, 6), month("2025-08", 0, 0, 4, 4, 4)});
        QCOMPARE(chart.labels, (QStringList{"févr", "août"}));
        QCOMPARE(chart.sets[0], (QList<qreal>{3, 0}));
        QCOMPARE(chart.sets[1], (QList<qreal>{2, 0}));
        QCOMPARE(chart.sets[2], (QList<qreal>{1, 4}));
        QCOMPARE(chart.tips[1].first(), "Nuls : 2");
        QCOMPARE(chart.tips[0].first(), "Domicile : 3");
        QCOMPARE(chart.tips[2].last(), "Extérieur : 4");
    }

    void goalsAxisAndTips_data()
    {
        QTest::addColumn<QList<MonthlyResult>>("months");
        QTest::addColumn<qint64>("maxY");
        QTest::newRow("no month") << QList<MonthlyResult>{} << qint64(3);
        QTest::newRow("zero goals") << QList<MonthlyResult>{month("2025-01", 0, 0, 0, 0, 0)} << qint64(3);
        QTest::newRow("single month of 7") << QList<MonthlyResult>{month("2025-01", 0, 0, 0, 7, 3)} << qint64(9);
        QTest::newRow("mixed") << QList<MonthlyResult>{month("2025-01", 0, 0, 0, 2, 1), month("2025-02", 0, 0, 0, 5, 2)}
                               << qint64(7);
    }

    void goalsAxisAndTips()
    {
        QFETCH(QList<MonthlyResult>, months);
        QFETCH(qint64, maxY);
        const GoalsChart chart = goalsChart(months);
        QCOMPARE(chart.axis.maxY, maxY);
        QCOMPARE(chart.goals.size(), months.size());
        if (!months.isEmpty())
            QCOMPARE(chart.tips.last(),
                     QStringLiteral("%1 but(s) · %2 match(s)").arg(months.last().goals).arg(months.last().matches));
    }

    void summaryWeeks()
    {
        const SummaryChart chart =
            summaryChart(5, {{.week = 49, .matches = 2}, {.week = 50, .matches = 0}, {.week = 51, .matches = 3}});
        QCOMPARE(chart.played, "5");
        QCOMPARE(chart.points, (QList<qreal>{2, 0, 3}));
        QCOMPARE(chart.labels, (QStringList{"S1", "S2", "S3"}));
        QCOMPARE(chart.axis.maxY, 4);
        const SummaryChart none = summaryChart(0, {});
        QVERIFY(none.points.isEmpty());
        QCOMPARE(none.axis.maxY, 2);
    }

    void planSections_data()
    {
        QTest::addColumn<QList<PlanStat>>("plans");
        QTest::addColumn<QList<PlanSection>>("sections");
        QTest::newRow("none") << QList<PlanStat>{} << QList<PlanSection>{};
        QTest::newRow("all zero") << QList<PlanStat>{plan("A", 0), plan("B", 0)} << QList<PlanSection>{};
        QTest::newRow("0, 100, 300") << QList<PlanStat>{plan("A", 0), plan("B", 100), plan("C", 300)}
                                     << QList<PlanSection>{{100, "25%", 1}, {300, "75%", 2}};
        QTest::newRow("one whole") << QList<PlanStat>{plan("A", 4500)} << QList<PlanSection>{{4500, "100%", 0}};
        QTest::newRow("halves away from zero")
            << QList<PlanStat>{plan("A", 1), plan("B", 7)} << QList<PlanSection>{{1, "13%", 0}, {7, "88%", 1}};
        QTest::newRow("repeated amounts") << QList<PlanStat>{plan("A", 50), plan("B", 50), plan("C", 50)}
                                          << QList<PlanSection>{{50, "33%", 0}, {50, "33%", 1}, {50, "33%", 2}};
        QTest::newRow("a negative amount counts in the total")
            << QList<PlanStat>{plan("A", -100), plan("B", 300)} << QList<PlanSection>{{300, "150%", 1}};
        QTest::newRow("a total not above 0 draws nothing")
            << QList<PlanStat>{plan("A", -300), plan("B", 100)} << QList<PlanSection>{};
        QTest::newRow("a total of 0 draws nothing")
            << QList<PlanStat>{plan("A", -100), plan("B", 100)} << QList<PlanSection>{};
        QTest::newRow("more plans than colours")
            << QList<PlanStat>{plan("A", 0), plan("B", 0),  plan("C", 0), plan("D", 0),
                               plan("E", 0), plan("F", 10), plan("G", 10)}
            << QList<PlanSection>{{10, "50%", 5}, {10, "50%", 6}};
    }

    void planSections()
    {
        QFETCH(QList<PlanStat>, plans);
        QFETCH(QList<PlanSection>, sections);
        const PlansChart chart = plansChart(plans);
        QCOMPARE(chart.sections, sections);
        QCOMPARE(chart.lines.size(), plans.size());
        for (qsizetype i = 0; i < chart.lines.size(); ++i)
            QCOMPARE(chart.lines.at(i).colour, i);
    }

    void planLines()
    {
        const PlansChart chart = plansChart({plan("Découverte", 0, 4), plan("Club Plus", 55001, 2)});
        QCOMPARE(chart.lines.at(0), (PlanLine{"Découverte", "4 · 0 F CFA", 0}));
        QCOMPARE(chart.lines.at(1).figures, QStringLiteral("2 · 55\u202F001 F CFA"));
    }

    void performanceAxis()
    {
        const PerformanceChart chart = performanceChart({{"2025-03", 62.5}, {"2025-04", 140}});
        QCOMPARE(chart.values, (QList<qreal>{62.5, 140}));
        QCOMPARE(chart.labels, (QStringList{"mars", "avr"}));
        QCOMPARE(chart.axis, (Axis{100, 25}));
        QVERIFY(performanceChart({}).values.isEmpty());
        QCOMPARE(performanceChart({}).axis, (Axis{100, 25}));
    }
};

KELZA_TEST_GUILESS_MAIN(TestAdminDashboardCharts)
#include "tst_admin_dashboard_charts.moc"
