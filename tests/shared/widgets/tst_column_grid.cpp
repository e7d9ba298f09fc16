#include "shared/widgets/column_grid.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

QList<QWidget *> boxes(int count)
{
    QList<QWidget *> widgets;
    for (int index = 0; index < count; ++index) {
        auto *box = new QWidget;
        box->setMinimumHeight(40);
        widgets.append(box);
    }
    return widgets;
}

} // namespace

class TestColumnGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The columns follow the width the widget is given, here narrower than its window.
    void columnsFromTheirOwnWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("breakpoint") << 900 << 2;
        QTest::newRow("one pixel below") << 899 << 1;
        QTest::newRow("wide") << 1180 << 2;
    }

    void columnsFromTheirOwnWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QWidget window;
        window.resize(1300, 900);
        const QList<QWidget *> children = boxes(3);
        auto *layout = new ColumnGrid(children, 16, ui::twoPaneColumns(), &window);
        layout->setGeometry(0, 0, width, layout->heightForWidth(width));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(layout->columnCount(), columns);
        if (columns == 2) {
            const int cell = (width - 16) / 2;
            QCOMPARE(children.at(0)->geometry(), QRect(0, 0, cell, 40));
            QCOMPARE(children.at(1)->geometry().left(), cell + 16);
            QCOMPARE(children.at(1)->width(), cell);
            QCOMPARE(children.at(2)->geometry().top(), 40 + 16);
        } else {
            for (qsizetype index = 0; index < children.size(); ++index)
                QCOMPARE(children.at(index)->geometry(), QRect(0, int(index) * (40 + 16), width, 40));
            // Each child followed by the spacing, the last one too.
            QCOMPARE(layout->heightForWidth(width), 3 * (40 + 16));
        }
    }
};

KELZA_TEST_MAIN(TestColumnGrid)
#include "tst_column_grid.moc"
