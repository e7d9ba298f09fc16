/*
 * Checks the standings table through its model's texts, its painted pixels and its reaction to
 * taps, resizing and theme changes. Most tests build a table from fixtureRows, and those that need
 * pixels or input put it in a PageFrame and wait until that is exposed. The helpers above the test
 * class turn a row and column into a shown text, a place in the window or a colour read from a
 * picture of the window. The theme is shared by the whole program, so it is set back before each
 * test.
 */
#include "features/matches/presentation/widgets/match_widgets_fixture.h"
#include "platform/ui/data_table.h"
#include "platform/ui/sideways_scroll.h"
#include "shared/widgets/standings_table.h"
#include "support/test_main.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

using namespace kelza;

namespace {

// Only what the tests vary is a parameter. The difference and the progression are set on their own
// and need not agree with the goals or the matches: 9 goals to 4 can stand beside a difference of
// -2, and 4 of 10 matches beside 130 %.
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
    // The values cover a positive, a zero and a negative difference, and a progression inside the
    // range, above 100, below 0 and with a fraction. The tags in the third name must be shown as
    // plain text.
    return {
        row(7, u"Zèbres FC"_qs, 5, 40),
        row(3, u"AS Lagune"_qs, 0, 130),
        row(9, u"Étoile <i>du</i> Sud"_qs, -2, -20),
        row(1, u"Académie Ouest"_qs, 1, 47.5),
    };
}

int rowCount(const StandingsTable &table)
{
    return table.table()->model()->rowCount();
}

QString cellText(const StandingsTable &table, int row, StandingsTable::Column column)
{
    return table.table()->shownText(row, column);
}

// The window of the table as painted now.
QImage rowsPicture(const StandingsTable &table)
{
    // Each call paints the window afresh, so a change of theme shows in the next picture. Cell
    // positions are used directly as pixel positions, which needs a device pixel ratio of 1.
    return table.window()->grab().toImage();
}

// A cell's place in the window.
QRect cellRect(const StandingsTable &table, int row, StandingsTable::Column column)
{
    const QTableView *view = table.table()->view();
    const QRect cell = view->visualRect(view->model()->index(row, column));
    // visualRect counts from the viewport's corner, while the picture starts at the window's.
    return cell.translated(view->viewport()->mapTo(table.window(), QPoint(0, 0)));
}

// The colour of a cell's pill beside its text: a corner of the rank square, the left end of
// the points pill.
QColor pillFill(const StandingsTable &table, int row, StandingsTable::Column column)
{
    const QRect cell = cellRect(table, row, column);
    // Both offsets step away from the centre, where the text is, but stay within the fill: 11 left
    // and 9 up for the rank, 22 left for the points.
    const QPoint at = column == StandingsTable::Rank ? cell.center() - QPoint(11, 9) : cell.center() - QPoint(22, 0);
    return rowsPicture(table).pixelColor(at);
}

// The filled share of a row's progress bar, read from its pixels.
double paintedShare(const StandingsTable &table, int row)
{
    const QImage image = rowsPicture(table);
    const QRect cell = cellRect(table, row, StandingsTable::Progress);
    const QColor accent(0x16A34A);
    const QColor track = ui::currentTheme().divider.color;
    // The line of the bar: the most green, then the most of the track (the divider under the
    // row has the track's colour too, without green).
    std::pair<int, int> best{0, 0};
    double share = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        int filled = 0;
        int empty = 0;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            // Only exact colours count, so blended pixels at the bar's ends fall in neither sum
            // and the share is slightly approximate.
            filled += image.pixelColor(x, y) == accent;
            empty += image.pixelColor(x, y) == track;
        }
        // Pairs compare by green first, then by total. A bar line with 40 green and 60 track
        // pixels gives (40, 100) and beats a divider of (0, 300), for a share of 0.4. A line with
        // neither colour gives (0, 0), which is not greater than the start, so the division never
        // has a zero divisor.
        if (std::pair(filled, filled + empty) > best) {
            best = {filled, filled + empty};
            share = double(filled) / (filled + empty);
        }
    }
    // For an empty bar the divider may win instead, but its share is 0 as well.
    return share;
}

} // namespace

class TestStandingsTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    // Runs before every test, so a test that switched to the dark theme does not affect the next
    // one.
    void init() { test::useTheme(false); }

    void rowsInTheGivenOrder()
    {
        const StandingsTable table(nullptr, fixtureRows(), {});
        QStringList names;
        QStringList ranks;
        for (int row = 0; row < rowCount(table); ++row) {
            names.append(cellText(table, row, StandingsTable::Club));
            ranks.append(cellText(table, row, StandingsTable::Rank));
        }
        QCOMPARE(names,
                 (QStringList{u"Zèbres FC"_qs, u"AS Lagune"_qs, u"Étoile <i>du</i> Sud"_qs, u"Académie Ouest"_qs}));
        // The ranks follow the position in the list, not the ids, which are 7, 3, 9 and 1.
        QCOMPARE(ranks, (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}));
        QVERIFY(!table.findChild<QLabel *>(u"empty"_qs));
        QStringList headings;
        for (int column = 0; column < table.table()->model()->columnCount(); ++column)
            headings.append(table.table()->model()->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(headings,
                 (QStringList{u"#"_qs, u"ÉQUIPE"_qs, u"J"_qs, u"V"_qs, u"N"_qs, u"D"_qs, u"BP"_qs, u"BC"_qs, u"+/-"_qs,
                              u"PTS"_qs, u"PROGRESSION"_qs}));
    }

    // Solid green with white for the first, pale green for the next two, no fill further down.
    void podiumHighlights()
    {
        auto *table = new StandingsTable(nullptr, fixtureRows(), {});
        test::PageFrame frame(table, 1000);
        // The pixel checks need a window that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QColor card = ui::currentTheme().card.color;
        QCOMPARE(pillFill(*table, 0, StandingsTable::Rank), QColor(0x16A34A));
        for (const int row : {1, 2}) {
            // 30 of 255 of the green over the card.
            const QColor pale = pillFill(*table, row, StandingsTable::Rank);
            QVERIFY(pale != card);
            // With a card green of 255 this gives (255 * 225 + 163 * 30) / 255 = 244; the margin
            // of 2 allows for rounding in the blend.
            QVERIFY2(qAbs(pale.green() - (card.green() * 225 + 0xA3 * 30) / 255) <= 2, qPrintable(pale.name()));
        }
        // Without a fill, the sampled point shows the card itself.
        QCOMPARE(pillFill(*table, 3, StandingsTable::Rank), card);
    }

    void numbersDifferencesAndProgress()
    {
        auto *table = new StandingsTable(nullptr, fixtureRows(), {});
        test::PageFrame frame(table, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(cellText(*table, 0, StandingsTable::Played), u"4"_qs);
        QCOMPARE(cellText(*table, 0, StandingsTable::Won), u"3"_qs);
        QCOMPARE(cellText(*table, 0, StandingsTable::Drawn), u"1"_qs);
        QCOMPARE(cellText(*table, 0, StandingsTable::Lost), u"0"_qs);
        QCOMPARE(cellText(*table, 0, StandingsTable::GoalsFor), u"9"_qs);
        QCOMPARE(cellText(*table, 0, StandingsTable::GoalsAgainst), u"4"_qs);
        QCOMPARE(cellText(*table, 0, StandingsTable::Points), u"10"_qs);

        const QStringList differences{u"+5"_qs, u"0"_qs, u"-2"_qs, u"+1"_qs};
        // The text keeps the value as given, even outside 0 to 100, and rounds it to a whole
        // number: 47.5 becomes 48. Only the bar is limited.
        const QStringList progress{u"4/10 · 40%"_qs, u"4/10 · 130%"_qs, u"4/10 · -20%"_qs, u"4/10 · 48%"_qs};
        // Above 100 % the bar is full, below 0 empty.
        const QList<double> filled{0.4, 1.0, 0.0, 0.475};
        for (int row = 0; row < rowCount(*table); ++row) {
            QCOMPARE(cellText(*table, row, StandingsTable::Difference), differences.at(row));
            QCOMPARE(cellText(*table, row, StandingsTable::Progress), progress.at(row));
            // The margin of 0.03 absorbs the blended pixels that paintedShare leaves out.
            QVERIFY2(qAbs(paintedShare(*table, row) - filled.at(row)) < 0.03,
                     qPrintable(QString::number(paintedShare(*table, row))));
        }
    }

    void emptyShowsTheHeadingAndAText()
    {
        const StandingsTable table(nullptr, {}, {});
        QCOMPARE(rowCount(table), 0);
        // The table is never shown here, so isVisible would be false in any case; isHidden tells
        // whether the header itself was hidden.
        QVERIFY(!table.table()->view()->horizontalHeader()->isHidden());
        QCOMPARE(table.findChild<QLabel *>(u"empty"_qs)->text(), u"Aucune équipe inscrite pour le moment."_qs);
    }

    void tapGivesTheRow()
    {
        QList<qint64> tapped;
        auto *table =
            new StandingsTable(nullptr, fixtureRows(), [&tapped](const StandingRow &row) { tapped.append(row.id); });
        test::PageFrame frame(table, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTableView *view = table->table()->view();
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(2, StandingsTable::Club)).center());
        // Key presses need an active window and a focused view, and Return acts on the current
        // index, so all three are set up first.
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, StandingsTable::Club));
        QTest::keyClick(view, Qt::Key_Return);
        // The click hit the third row, id 9, and Return the first, id 7; each reports once.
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
        // The new size reaches the scroll area through later events, so this check is repeated
        // until it holds.
        QTRY_VERIFY(!scroll->overflows());
        QCOMPARE(scroll->widget()->width(), scroll->viewport()->width());
    }

    // The colours are read when painting: a theme switch recolours a table built before it.
    void themeSwitchRecolours()
    {
        auto *table = new StandingsTable(nullptr, fixtureRows(), {});
        test::PageFrame frame(table, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(pillFill(*table, 0, StandingsTable::Points), QColor(0x0B2540));
        test::useTheme(true);
        // The same table object is read again, so its colour cannot have been fixed when it was
        // built.
        QCOMPARE(pillFill(*table, 0, StandingsTable::Points), AppTheme::darkTheme().colorScheme.onSurface);
    }

    // Supplies the width and dark columns that renders() fetches by name.
    void renders_data() { test::addShotRows(); }

    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        test::useTheme(dark);
        QList<StandingRow> rows = fixtureRows();
        // A long name shows how the club column copes with a lack of room.
        rows.append(row(12, u"Union Sportive des Cheminots et Dockers de la Baie"_qs, 12, 100));
        auto *tables = new QWidget;
        auto *column = new QVBoxLayout(tables);
        column->addWidget(new StandingsTable(nullptr, rows, {}));
        column->addWidget(new StandingsTable(nullptr, {}, {}));
        test::PageFrame frame(tables, width);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Asserts only that a picture was made, not what it shows.
        QVERIFY(!test::saveShot(frame, u"standings"_qs, dark).isNull());
    }
};

KELZA_TEST_MAIN(TestStandingsTable)
#include "tst_standings_table.moc"
