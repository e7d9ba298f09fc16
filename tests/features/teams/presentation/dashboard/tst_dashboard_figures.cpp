/*
 * Checks the figures and texts behind the team dashboard: axis scales, month labels, tile counts,
 * category totals and short French strings. Most slots come in pairs: the `_data` slot fills a
 * table, then Qt Test runs its partner once per row, and QFETCH reads the columns back by name. No
 * widget is built; plain values go in and results are compared directly. The slots share no state,
 * so each can run alone.
 */
#include "features/teams/presentation/dashboard/dashboard_figures.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;
using namespace kelza::dashboard_figures;

namespace {

// The three results come before the goals and all four are qint64, so swapped arguments would
// still compile.
MonthResult month(const QString &name, qint64 wins, qint64 draws, qint64 defeats, qint64 goals = 0)
{
    return MonthResult{name, wins, draws, defeats, goals};
}

// Goals equal the position, 0 to count - 1. Names wrap after twelve: position 6 gives `2024-07`,
// position 12 gives `2024-01` again.
QList<MonthResult> goalMonths(qsizetype count)
{
    QList<MonthResult> months;
    for (qsizetype i = 0; i < count; ++i)
        months.append(month(QStringLiteral("2024-%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')), 0, 0, 0, i));
    return months;
}

} // namespace

// Qt Test pairs a `_data` slot with its test by name alone, so both must be renamed together.
class TestDashboardFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resultsScale_data();
    void resultsScale();
    void goalsScaleFollowsTheGoals();
    void membersScaleCountsEveryCategory();
    void goalsLabelsAtEvenPositions();
    void averageText_data();
    void averageText();
    void tilesPerRow_data();
    void tilesPerRow();
    void categoryTableTotals();
    void notGivenIsAColumnOnlyWhenCounted();
    void scoreText_data();
    void scoreText();
    void whenText_data();
    void whenText();
    void activitiesSubtitle_data();
    void activitiesSubtitle();
    void taskDetail_data();
    void taskDetail();
    void performerScore_data();
    void performerScore();
};

void TestDashboardFigures::resultsScale_data()
{
    QTest::addColumn<QList<MonthResult>>("months");
    QTest::addColumn<qint64>("maxY");
    QTest::addColumn<qint64>("step");
    // With nothing to show the axis still reaches 2, as it does for a largest count of 1.
    QTest::newRow("no month") << QList<MonthResult>{} << qint64(2) << qint64(1);
    QTest::newRow("all zero") << QList<MonthResult>{month(u"2024-01"_qs, 0, 0, 0)} << qint64(2) << qint64(1);
    // The largest single count decides, not the month's sum: 5 draws give 5 + 1 = 6, where 1 + 5 +
    // 2 would have led to 9.
    QTest::newRow("largest 5, a unit step")
        << QList<MonthResult>{month(u"2024-01"_qs, 1, 5, 2)} << qint64(6) << qint64(1);
    // The largest count is looked for across months and results: the second month's 6 defeats give
    // 7. Five still has a step of 1, six already has 2.
    QTest::newRow("largest 6, every 2") << QList<MonthResult>{month(u"2024-01"_qs, 2, 0, 0),
                                                              month(u"2024-02"_qs, 0, 0, 6)}
                                        << qint64(7) << qint64(2);
    QTest::newRow("largest 11, every 3") << QList<MonthResult>{month(u"2024-01"_qs, 11, 0, 0)} << qint64(12)
                                         << qint64(3);
    QTest::newRow("goals do not count") << QList<MonthResult>{month(u"2024-01"_qs, 1, 0, 0, 40)} << qint64(2)
                                        << qint64(1);
}

void TestDashboardFigures::resultsScale()
{
    QFETCH(QList<MonthResult>, months);
    QFETCH(qint64, maxY);
    QFETCH(qint64, step);
    // The slot of the same name hides the function inside the class, hence the qualified call. The
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(dashboard_figures::resultsScale(months), (AxisScale{maxY, step}));
}

void TestDashboardFigures::goalsScaleFollowsTheGoals()
{
    QCOMPARE(goalsScale({}), (AxisScale{2, 1}));
    // The nines for wins, draws and defeats are ignored here: 5 goals give 5 + 1 = 6.
    QCOMPARE(goalsScale({month(u"2024-01"_qs, 9, 9, 9, 5)}), (AxisScale{6, 1}));
    QCOMPARE(goalsScale({month(u"2024-01"_qs, 0, 0, 0, 11)}), (AxisScale{12, 3}));
}

void TestDashboardFigures::membersScaleCountsEveryCategory()
{
    // The largest count lies under a category that is not drawn: the axis still reaches it,
    // with a label at every unit.
    const CategoryMatrix matrix{{u"Masculin"_qs, {{u"Senior"_qs, 2}, {u"U17"_qs, 30}}}};
    // 30 + 1 gives 31 and the step stays 1, whereas the results and goals scales already use 3 for
    // a largest count of 11.
    QCOMPARE(membersScale(matrix), (AxisScale{31, 1}));
    QCOMPARE(membersScale({}), (AxisScale{2, 1}));
}

void TestDashboardFigures::goalsLabelsAtEvenPositions()
{
    const QList<MonthResult> twelve = goalMonths(12);
    QStringList labelled;
    // The loop runs past both ends of the list, whose positions are 0 to 11. Position 12 is even
    // but has no month, so it must come back empty.
    for (qsizetype i = -1; i <= 13; ++i) {
        if (!goalsLabelAt(twelve, i).isEmpty())
            labelled.append(QString::number(i));
    }
    QCOMPARE(labelled, QStringList({u"0"_qs, u"2"_qs, u"4"_qs, u"6"_qs, u"8"_qs, u"10"_qs}));
    // With thirteen months position 12 exists and gets its label, January again because the names
    // wrap.
    QCOMPARE(goalsLabelAt(goalMonths(13), 12), u"janv"_qs);
    QCOMPARE(goalsLabelAt({month(u"2024-07"_qs, 0, 0, 0)}, 0), u"juil"_qs);
}

void TestDashboardFigures::averageText_data()
{
    QTest::addColumn<double>("average");
    QTest::addColumn<QString>("text");
    // Whole averages lose their decimals; the others get two, so 1.5 becomes `1.50`.
    QTest::newRow("whole") << 2.0 << u"2"_qs;
    QTest::newRow("zero") << 0.0 << u"0"_qs;
    QTest::newRow("a half") << 1.5 << u"1.50"_qs;
    QTest::newRow("a third") << 1.333 << u"1.33"_qs;
}

void TestDashboardFigures::averageText()
{
    QFETCH(double, average);
    QFETCH(QString, text);
    QCOMPARE(dashboard_figures::averageText(average), text);
}

void TestDashboardFigures::tilesPerRow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<bool>("twoColumns");
    // The widths sit on both sides of each threshold: 560 is the first with three tiles, 900 the
    // first with six and with two columns.
    QTest::newRow("559") << 559 << 2 << false;
    QTest::newRow("560") << 560 << 3 << false;
    QTest::newRow("899") << 899 << 3 << false;
    QTest::newRow("900") << 900 << 6 << true;
}

void TestDashboardFigures::tilesPerRow()
{
    QFETCH(int, width);
    QFETCH(int, tiles);
    QFETCH(bool, twoColumns);
    // Both calls need the namespace: the slot hides the first function, the fetched local variable
    // hides the second.
    QCOMPARE(dashboard_figures::tilesPerRow(width), tiles);
    QCOMPARE(dashboard_figures::twoColumns(width), twoColumns);
}

void TestDashboardFigures::categoryTableTotals()
{
    // Each gender lists only some categories. Masculin has no Cadet entry, for instance, and its
    // row must show 0 there.
    const CategoryMatrix matrix{{u"Masculin"_qs, {{u"Senior"_qs, 2}, {u"U17"_qs, 1}}},
                                {u"Féminin"_qs, {{u"Cadet"_qs, 3}, {u"Senior"_qs, 1}}}};
    const CategoryTable table = categoryTable(matrix);
    QCOMPARE(table.columns,
             QStringList({u"Sous minimes"_qs, u"Minime"_qs, u"Cadet"_qs, u"Junior"_qs, u"Senior"_qs, u"Élite"_qs,
                          u"Major"_qs}));
    QCOMPARE(table.rows.size(), 2);
    QCOMPARE(table.rows.at(0).gender, u"Masculin"_qs);
    QCOMPARE(table.rows.at(0).counts, QList<qint64>({0, 0, 0, 0, 2, 0, 0}));
    // The row total also takes in categories without a column: 2 Senior + 1 U17 = 3, although the
    // cells add up to 2.
    QCOMPARE(table.rows.at(0).total, 3);
    QCOMPARE(table.rows.at(1).total, 4);
    // Senior adds up over the rows, 2 + 1 = 3; with the 3 of Cadet the columns sum to 6.
    QCOMPARE(table.columnTotals, QList<qint64>({0, 0, 3, 0, 3, 0, 0}));
    // U17 is no column: the grand total exceeds the sum of the columns.
    QCOMPARE(table.grandTotal, 7);
}

void TestDashboardFigures::notGivenIsAColumnOnlyWhenCounted()
{
    const CategoryTable table =
        categoryTable({{u"Masculin"_qs, {{u"Senior"_qs, 1}}}, {u"Féminin"_qs, {{u"Non renseigné"_qs, 2}}}});
    // The seven usual columns plus one, placed last, because the matrix holds a count for it.
    QCOMPARE(table.columns.size(), 8);
    QCOMPARE(table.columns.last(), u"Non renseigné"_qs);
    QCOMPARE(table.rows.at(1).counts.last(), 2);
    QCOMPARE(table.columnTotals.last(), 2);
    QCOMPARE(table.grandTotal, 3);
}

void TestDashboardFigures::scoreText_data()
{
    QTest::addColumn<std::optional<qint64>>("home");
    QTest::addColumn<std::optional<qint64>>("away");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << std::optional<qint64>(2) << std::optional<qint64>(1) << u"2 - 1"_qs;
    // A missing side reads as 0 once the other is known; `VS` needs both to be missing.
    QTest::newRow("away only") << std::optional<qint64>() << std::optional<qint64>(1) << u"0 - 1"_qs;
    QTest::newRow("neither") << std::optional<qint64>() << std::optional<qint64>() << u"VS"_qs;
}

void TestDashboardFigures::scoreText()
{
    QFETCH(std::optional<qint64>, home);
    QFETCH(std::optional<qint64>, away);
    QFETCH(QString, text);
    RecentMatch match;
    match.homeGoals = home;
    match.awayGoals = away;
    QCOMPARE(dashboard_figures::scoreText(match), text);
}

void TestDashboardFigures::whenText_data()
{
    QTest::addColumn<std::optional<QString>>("date");
    QTest::addColumn<std::optional<QString>>("time");
    QTest::addColumn<QString>("text");
    // A time as short as `9h` is dropped together with the joining `à`, leaving the date alone.
    QTest::newRow("short time") << std::optional<QString>(u"2024-03-05"_qs) << std::optional<QString>(u"9h"_qs)
                                << u"5 mars 2024"_qs;
    QTest::newRow("time with seconds") << std::optional<QString>(u"2024-03-05"_qs)
                                       << std::optional<QString>(u"18:30:00"_qs) << u"5 mars 2024 à 18:30"_qs;
    QTest::newRow("no date") << std::optional<QString>() << std::optional<QString>() << u"—"_qs;
}

void TestDashboardFigures::whenText()
{
    QFETCH(std::optional<QString>, date);
    QFETCH(std::optional<QString>, time);
    QFETCH(QString, text);
    QCOMPARE(dashboard_figures::whenText(date, time), text);
}

void TestDashboardFigures::activitiesSubtitle_data()
{
    QTest::addColumn<qint64>("finished");
    QTest::addColumn<qint64>("ongoing");
    QTest::addColumn<QString>("text");
    // French keeps the singular for 0 and 1, so the plural `s` starts at 2. Only the finished
    // count affects the wording, since `en cours` does not vary.
    QTest::newRow("none") << qint64(0) << qint64(0) << u"0 terminée, 0 en cours"_qs;
    QTest::newRow("one") << qint64(1) << qint64(3) << u"1 terminée, 3 en cours"_qs;
    QTest::newRow("two") << qint64(2) << qint64(0) << u"2 terminées, 0 en cours"_qs;
}

void TestDashboardFigures::activitiesSubtitle()
{
    QFETCH(qint64, finished);
    QFETCH(qint64, ongoing);
    QFETCH(QString, text);
    QCOMPARE(dashboard_figures::activitiesSubtitle(finished, ongoing), text);
}

void TestDashboardFigures::taskDetail_data()
{
    QTest::addColumn<std::optional<QString>>("createdAt");
    QTest::addColumn<std::optional<QString>>("owner");
    QTest::addColumn<QString>("text");
    const std::optional<QString> yesterday(u"2024-06-14T10:00:00"_qs);
    QTest::newRow("time and owner") << yesterday << std::optional<QString>(u"Awa"_qs) << u"hier · par Awa"_qs;
    // An owner that is present but empty counts as none, so neither the separator nor `par`
    // follows the time.
    QTest::newRow("empty owner") << yesterday << std::optional<QString>(u""_qs) << u"hier"_qs;
    QTest::newRow("owner only") << std::optional<QString>() << std::optional<QString>(u"Awa Koné"_qs)
                                << u"par Awa Koné"_qs;
}

void TestDashboardFigures::taskDetail()
{
    QFETCH(std::optional<QString>, createdAt);
    QFETCH(std::optional<QString>, owner);
    QFETCH(QString, text);
    team_dashboard::DashboardTask task;
    task.createdAt = createdAt;
    task.ownerName = owner;
    // The current time is passed in, so a task created on 14 June at 10:00 reads `hier` whatever
    // day the test runs.
    QCOMPARE(dashboard_figures::taskDetail(task, QDateTime(QDate(2024, 6, 15), QTime(12, 0))), text);
}

void TestDashboardFigures::performerScore_data()
{
    QTest::addColumn<double>("moyenne");
    QTest::addColumn<QString>("text");
    // 72.5 is exact in binary, so this row is a true tie: it goes up to 73, where rounding half to
    // even would give 72.
    QTest::newRow("half up") << 72.5 << u"73/100"_qs;
    QTest::newRow("below half") << 72.4 << u"72/100"_qs;
    QTest::newRow("zero") << 0.0 << u"0/100"_qs;
}

void TestDashboardFigures::performerScore()
{
    QFETCH(double, moyenne);
    QFETCH(QString, text);
    QCOMPARE(dashboard_figures::performerScore(moyenne), text);
}

// The class is declared in a .cpp file, so the moc output has to be included here, after it, for
// Q_OBJECT to link.
KELZA_TEST_GUILESS_MAIN(TestDashboardFigures)
#include "tst_dashboard_figures.moc"
