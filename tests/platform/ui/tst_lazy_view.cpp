#include "kit_theme_fixture.h"

#include "platform/ui/lazy_view.h"

#include <QLabel>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::ui;

namespace {

void useLabels(LazyView &view)
{
    view.setDelegate([](QWidget *parent) { return new QLabel(parent); },
                     [](QWidget *item, int index) { static_cast<QLabel *>(item)->setText(QString::number(index)); });
}

QString shownText(const LazyView &view, int index)
{
    auto *label = qobject_cast<QLabel *>(view.widgetAt(index));
    return label ? label->text() : QString();
}

} // namespace

class TestLazyView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void hundredThousandRowsCreateOnlyVisibleWidgets()
    {
        LazyList list;
        list.setItemHeight(50);
        list.setSpacing(10);
        useLabels(list);
        list.setCount(100000);
        list.resize(400, 600);
        list.show();
        // 600 / 60 = 10 rows on screen, 11 when one is cut at each edge.
        QVERIFY(list.createdWidgetCount() <= 11);
        QCOMPARE(list.findChildren<QLabel *>().size(), list.createdWidgetCount());
        QCOMPARE(list.visibleRange().first, 0);
        QCOMPARE(shownText(list, 0), QStringLiteral("0"));

        // Scrolling to the end reuses the same widgets for the last rows.
        const int created = list.createdWidgetCount();
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        QCOMPARE(list.createdWidgetCount(), created);
        QCOMPARE(list.visibleRange().second, 99999);
        QCOMPARE(shownText(list, 99999), QStringLiteral("99999"));
        QCOMPARE(list.widgetAt(0), nullptr);
        QVERIFY(list.widgetAt(99999)->geometry().bottom() < list.viewport()->height());
        QVERIFY(list.widgetAt(99999)->geometry().bottom() > list.viewport()->height() - 5);

        list.scrollToIndex(50000);
        QCOMPARE(list.visibleRange().first, 50000);
        QCOMPARE(shownText(list, 50000), QStringLiteral("50000"));
        QCOMPARE(list.widgetAt(50000)->y(), 0);
        QCOMPARE(list.createdWidgetCount(), created);
    }

    void countChangeRebindsVisibleRows()
    {
        LazyList list;
        list.setItemHeight(40);
        int binds = 0;
        list.setDelegate([](QWidget *parent) { return new QLabel(parent); },
                         [&binds](QWidget *item, int index) {
                             ++binds;
                             static_cast<QLabel *>(item)->setText(QStringLiteral("v2-%1").arg(index));
                         });
        list.resize(300, 200);
        list.setCount(3);
        list.show();
        QCOMPARE(shownText(list, 2), QStringLiteral("v2-2"));
        QCOMPARE(list.widgetAt(3), nullptr);
        list.setCount(0);
        QCOMPARE(list.visibleRange().second, -1);
        QVERIFY(list.findChildren<QLabel *>().size() <= 3);
        for (QLabel *label : list.findChildren<QLabel *>())
            QVERIFY(!label->isVisible());
    }

    void gridFitsColumnsToTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 300 << 2;
        QTest::newRow("wide") << 1000 << 5;
    }

    void gridFitsColumnsToTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        LazyGrid grid(220);
        grid.setItemHeight(100);
        useLabels(grid);
        grid.setCount(10000);
        grid.resize(width, 450);
        grid.show();
        QCOMPARE(grid.widgetAt(columns - 1)->y(), 0);
        QCOMPARE(grid.widgetAt(columns)->y(), 100);
        // 450 / 100: five rows on screen.
        QVERIFY2(grid.createdWidgetCount() <= 5 * columns, qPrintable(QString::number(grid.createdWidgetCount())));
        QCOMPARE(grid.visibleRange().second, 5 * columns - 1);
    }
};

QTEST_MAIN(TestLazyView)
#include "tst_lazy_view.moc"
