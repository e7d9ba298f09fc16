/*
 * Builds standings tables from fixed rows and reads them back through the object names of their
 * child widgets, so names such as "standingRow", "rank" and "points" are part of what is tested.
 * Row data goes from fixtureRows() through the constructor into labels, pills and progress bars,
 * and small helpers fetch the displayed text. Tests that only read widgets keep the table on the
 * stack without showing it; those that need clicks, focus or a real width put it into a PageFrame
 * and wait for exposure. The theme is shared state, so it is set to light before each test.
 */
#include "match_widgets_fixture.h"

#include "features/matches/presentation/widgets/standings_table.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/sideways_scroll.h"
#include "shared/widgets/pill_text.h"
#include "shared/widgets/scaled_down_label.h"
#include "support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace kelza;

namespace {

// Rows differ only in id, name, difference and progression. The difference is taken as given and
// not computed from the goals: 9 for and 4 against make +5, but a row may still carry -2.
StandingRow row(qint64 id, const QString &name, qint64 difference, double progression)
{
    StandingRow row;
    row.id = id;
    row.nom = name;
    row.matchsJoues = 4;
    row.nbMatchs = 10;
    row.victoire = 3;
    row.nul = 1;
    row.defaite = 0;
    row.butsPour = 9;
    row.butsContre = 4;
    row.differenceButs = difference;
    row.points = 10;
    row.progression = progression;
    return row;
}

// Four clubs in the server's order, which is not the order of their points or names.
QList<StandingRow> fixtureRows()
{
    // The values cover the edge cases: differences of +5, 0, -2 and +1 for the sign, and
    // progressions that are plain (40), above the maximum (130), negative (-20) and fractional
    // (47.5). The markup in the third name must show up literally.
    return {
        row(7, u"Zèbres FC"_qs, 5, 40),
        row(3, u"AS Lagune"_qs, 0, 130),
        row(9, u"Étoile <i>du</i> Sud"_qs, -2, -20),
        row(1, u"Académie Ouest"_qs, 1, 47.5),
    };
}

// Searches the whole subtree. The tests take the order found as the display order, so index 0 is
// the first line.
QList<QWidget *> lines(const QWidget &table)
{
    return table.findChildren<QWidget *>(u"standingRow"_qs);
}

// The line must contain a label of this name, as the search result is used without a null check.
QString cellText(const QWidget *line, const QString &name)
{
    return line->findChild<QLabel *>(name)->text();
}

} // namespace

class TestStandingsTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    // Qt Test calls this before each test and each data row, so a dark theme set by
    // themeSwitchRecolours() or renders() does not reach the next one.
    void init() { test::useTheme(false); }

    void rowsInTheGivenOrder()
    {
        const StandingsTable table(nullptr, fixtureRows(), {});
        QStringList names;
        QStringList ranks;
        for (const QWidget *line : lines(table)) {
            names.append(cellText(line, u"name"_qs));
            ranks.append(line->findChild<PillText *>(u"rank"_qs)->label()->text());
        }
        QCOMPARE(names,
                 (QStringList{u"Zèbres FC"_qs, u"AS Lagune"_qs, u"Étoile <i>du</i> Sud"_qs, u"Académie Ouest"_qs}));
        // The fixture sets no rank: 1 to 4 follow from the position in the list, while the ids are
        // 7, 3, 9 and 1.
        QCOMPARE(ranks, (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}));
        // text() returns the source string even when a label renders it as markup, so comparing
        // names is not enough and the format is checked as well.
        QCOMPARE(lines(table).first()->findChild<QLabel *>(u"name"_qs)->textFormat(), Qt::PlainText);
        QVERIFY(!table.findChild<QLabel *>(u"empty"_qs));
    }

    // Solid green with white for the first, pale green with navy for the next two, navy alone
    // further down.
    void podiumHighlights()
    {
        const StandingsTable table(nullptr, fixtureRows(), {});
        const QList<QWidget *> all = lines(table);
        const auto rank = [&all](int index) { return all.at(index)->findChild<PillText *>(u"rank"_qs); };
        // A QColor made from a single RGB number is opaque. The next two ranks use the same green
        // with alpha 30 of 255, about 12 %.
        QCOMPARE(rank(0)->fill(), QColor(0x16A34A));
        QCOMPARE(rank(0)->textColor(), QColor(Qt::white));
        for (const int index : {1, 2}) {
            QCOMPARE(rank(index)->fill(), QColor(0x16, 0xA3, 0x4A, 30));
            QCOMPARE(rank(index)->textColor(), QColor(0x0B2540));
        }
        // An invalid colour means that there is no fill at all, which differs from a transparent
        // or black one.
        QVERIFY(!rank(3)->fill().isValid());
        QCOMPARE(rank(3)->textColor(), QColor(0x0B2540));
    }

    void numbersDifferencesAndProgress()
    {
        const StandingsTable table(nullptr, fixtureRows(), {});
        const QList<QWidget *> all = lines(table);
        QCOMPARE(cellText(all.at(0), u"played"_qs), u"4"_qs);
        QCOMPARE(cellText(all.at(0), u"won"_qs), u"3"_qs);
        QCOMPARE(cellText(all.at(0), u"drawn"_qs), u"1"_qs);
        QCOMPARE(cellText(all.at(0), u"lost"_qs), u"0"_qs);
        QCOMPARE(cellText(all.at(0), u"goalsFor"_qs), u"9"_qs);
        QCOMPARE(cellText(all.at(0), u"goalsAgainst"_qs), u"4"_qs);
        QCOMPARE(all.at(0)->findChild<PillText *>(u"points"_qs)->label()->text(), u"10"_qs);

        // One entry for each fixture row, in order. Only positive differences get a sign added.
        // The text is rounded but not limited: 47.5 reads 48% while its bar stands at 0.475, and
        // 130 reads 130% beside a full bar.
        const QStringList differences{u"+5"_qs, u"0"_qs, u"-2"_qs, u"+1"_qs};
        const QStringList progress{u"4/10 · 40%"_qs, u"4/10 · 130%"_qs, u"4/10 · -20%"_qs, u"4/10 · 48%"_qs};
        // Above 100 % the bar is full, below 0 empty.
        const QList<double> filled{0.4, 1.0, 0.0, 0.475};
        for (qsizetype index = 0; index < all.size(); ++index) {
            QCOMPARE(cellText(all.at(index), u"difference"_qs), differences.at(index));
            QCOMPARE(cellText(all.at(index), u"progressText"_qs), progress.at(index));
            const auto *bar = all.at(index)->findChild<ui::ProgressBar *>(u"progressBar"_qs);
            // Measured as a share of the bar's own range, so the check holds for whatever range
            // the bar uses. The cast comes before the division, since with integers 40 / 100 would
            // give 0.
            QCOMPARE(double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum()), filled.at(index));
        }
    }

    void emptyShowsTheHeadingAndAText()
    {
        const StandingsTable table(nullptr, {}, {});
        QVERIFY(lines(table).isEmpty());
        QVERIFY(table.findChild<QWidget *>(u"heading"_qs));
        QCOMPARE(table.findChild<QLabel *>(u"empty"_qs)->text(), u"Aucune équipe inscrite pour le moment."_qs);
    }

    void tapGivesTheRow()
    {
        // Declared before the frame, so the list captured by the callback is still alive while the
        // frame is torn down.
        QList<qint64> tapped;
        auto *table =
            new StandingsTable(nullptr, fixtureRows(), [&tapped](const StandingRow &row) { tapped.append(row.id); });
        test::PageFrame frame(table, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Clicks near the left edge of the third line (id 9) instead of its centre. The Return key
        // on the first line then adds 7, so mouse and keyboard end in the same callback, once
        // each.
        QTest::mouseClick(lines(*table).at(2), Qt::LeftButton, {}, QPoint(20, 10));
        lines(*table).at(0)->setFocus();
        QTest::keyClick(lines(*table).at(0), Qt::Key_Return);
        QCOMPARE(tapped, (QList<qint64>{9, 7}));
    }

    // Narrower than its minimum width the table scrolls sideways; wider it fills the card.
    void scrollsSidewaysWhenNarrow()
    {
        auto *table = new StandingsTable(nullptr, fixtureRows(), {});
        test::PageFrame frame(table, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const auto *scroll = table->findChild<ui::SidewaysScroll *>();
        QVERIFY(scroll->overflows());
        QCOMPARE(scroll->widget()->width(), StandingsTable::kMinWidth);
        frame.resize(1300, frame.height());
        // The new width reaches the scroll area through events, so the test polls before it
        // compares the widths.
        QTRY_VERIFY(!scroll->overflows());
        QCOMPARE(scroll->widget()->width(), scroll->viewport()->width());
    }

    // The colours are read when painting: a theme switch recolours a table built before it.
    void themeSwitchRecolours()
    {
        const StandingsTable table(nullptr, fixtureRows(), {});
        // The pill is fetched once, before the switch. Reading new colours through the same
        // pointer shows that the widget is kept and not rebuilt.
        const auto *points = lines(table).first()->findChild<PillText *>(u"points"_qs);
        QCOMPARE(points->fill(), QColor(0x0B2540));
        test::useTheme(true);
        QCOMPARE(points->fill(), AppTheme::darkTheme().colorScheme.onSurface);
        QCOMPARE(points->textColor(), AppTheme::darkTheme().colorScheme.surface);
    }

    // Supplies the "width" and "dark" columns that renders() fetches.
    void renders_data() { test::addShotRows(); }

    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        test::useTheme(dark);
        QList<StandingRow> rows = fixtureRows();
        // A long club name and a second, empty table bring the tight name column and the empty
        // state into the same picture.
        rows.append(row(12, u"Union Sportive des Cheminots et Dockers de la Baie"_qs, 12, 100));
        auto *tables = new QWidget;
        auto *column = new QVBoxLayout(tables);
        column->addWidget(new StandingsTable(nullptr, rows, {}));
        column->addWidget(new StandingsTable(nullptr, {}, {}));
        test::PageFrame frame(tables, width);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(!test::saveShot(frame, u"standings"_qs, dark).isNull());
    }
};

// Q_OBJECT in a .cpp file needs the moc output included below, after the complete class.
KELZA_TEST_MAIN(TestStandingsTable)
#include "tst_standings_table.moc"
