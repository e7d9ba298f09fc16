/*
 * Checks how CardGrid lays out its cards: the number of columns for a width, the shared row
 * heights, the cell positions and the total height. The column thresholds are read from a static
 * function, without a widget. The layout cases build a grid, give it the height it asks for at
 * that width and show it before they read the geometry of the cards.
 */
#include "features/players/presentation/widgets/card_grid.h"
#include "people_widgets_fixture.h"

#include <QTest>

using namespace kelza;

namespace {

// A card that needs `height` pixels and can grow.
QWidget *cardOfHeight(int height)
{
    auto *card = new QWidget;
    card->setMinimumHeight(height);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return card;
}

} // namespace

class TestCardGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }

    void columnsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("639") << 639 << 1;
        QTest::newRow("640") << 640 << 2;
        QTest::newRow("999") << 999 << 2;
        QTest::newRow("1000") << 1000 << 3;
    }

    void columnsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(CardGrid::columnsFor(width), columns);
    }

    void fiveCardsAt1200MakeARowOfThreeAndAPaddedRowOfTwo()
    {
        QList<QWidget *> cards{cardOfHeight(100), cardOfHeight(140), cardOfHeight(90), cardOfHeight(60),
                               cardOfHeight(80)};
        CardGrid grid(cards);
        grid.resize(1200, grid.heightForWidth(1200));
        grid.show();
        // Three columns leave two gaps between them. All five cards are held to this width, so the
        // two of the last row do not stretch over the empty third cell.
        const int cellWidth = (1200 - 2 * CardGrid::kSpacing) / 3;
        for (const QWidget *card : cards)
            QCOMPARE(card->width(), cellWidth);
        // Each row takes the height of its tallest card.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(cards.at(i)->y(), 0);
            QCOMPARE(cards.at(i)->height(), 140);
        }
        // This card needs only 60, but the one beside it needs 80.
        QCOMPARE(cards.at(3)->height(), 80);
        QCOMPARE(cards.at(2)->x(), 2 * (cellWidth + CardGrid::kSpacing));
        const int secondRow = 140 + CardGrid::kSpacing;
        QCOMPARE(cards.at(3)->y(), secondRow);
        QCOMPARE(cards.at(4)->y(), secondRow);
        QCOMPARE(cards.at(4)->x(), cellWidth + CardGrid::kSpacing);
        // One spacing is counted after each row, the last one included.
        QCOMPARE(grid.heightForWidth(1200), secondRow + 80 + CardGrid::kSpacing);
    }

    void oneColumnStacksTheCards()
    {
        QList<QWidget *> cards{cardOfHeight(70), cardOfHeight(30)};
        CardGrid grid(cards);
        grid.resize(500, grid.heightForWidth(500));
        grid.show();
        QCOMPARE(cards.at(0)->width(), 500);
        QCOMPARE(cards.at(1)->y(), 70 + CardGrid::kSpacing);
    }
};

QTEST_MAIN(TestCardGrid)
#include "tst_card_grid.moc"
