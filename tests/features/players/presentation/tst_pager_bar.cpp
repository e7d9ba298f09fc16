/*
 * Builds pager bars from a current page, a last page and a callback, then checks which page chips
 * they show, when the two arrow buttons are enabled and which page numbers reach the callback. The
 * slots ending in _data supply rows, and the slot of the same name runs once per row.
 */
#include "features/players/presentation/widgets/pager_bar.h"
#include "people_widgets_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"

#include <QTest>

using namespace kelza;

class TestPagerBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }

    void windowAroundThePage_data()
    {
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("lastPage");
        QTest::addColumn<QList<qint64>>("chips");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        // The window reaches two pages either side of the current one and is filled up at the
        // start: page 1 of 10 shows 1 to 5, not just 1 to 3.
        QTest::newRow("start") << qint64(1) << qint64(10) << QList<qint64>{1, 2, 3, 4, 5} << false << true;
        QTest::newRow("second") << qint64(2) << qint64(10) << QList<qint64>{1, 2, 3, 4, 5} << true << true;
        QTest::newRow("middle") << qint64(5) << qint64(7) << QList<qint64>{3, 4, 5, 6, 7} << true << true;
        QTest::newRow("middle of many") << qint64(6) << qint64(20) << QList<qint64>{4, 5, 6, 7, 8} << true << true;
        // The end is not filled up: 10 - 2 = 8 up to the last page gives three chips.
        QTest::newRow("end, not shifted") << qint64(10) << qint64(10) << QList<qint64>{8, 9, 10} << true << false;
        QTest::newRow("two pages") << qint64(2) << qint64(2) << QList<qint64>{1, 2} << true << false;
    }

    void windowAroundThePage()
    {
        QFETCH(qint64, page);
        QFETCH(qint64, lastPage);
        QFETCH(QList<qint64>, chips);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        PagerBar bar(page, lastPage, [](qint64) {});
        QList<qint64> shown;
        for (const ui::Chip *chip : bar.chips()) {
            shown.append(chip->text().toLongLong());
            QCOMPARE(chip->isChecked(), chip->text().toLongLong() == page);
        }
        QCOMPARE(shown, chips);
        QCOMPARE(bar.previousButton()->isEnabled(), previous);
        QCOMPARE(bar.nextButton()->isEnabled(), next);
    }

    void nothingWithOnePage_data()
    {
        QTest::addColumn<qint64>("lastPage");
        QTest::newRow("one") << qint64(1);
        QTest::newRow("none") << qint64(0);
    }

    void nothingWithOnePage()
    {
        QFETCH(qint64, lastPage);
        QWidget window;
        auto *bar = new PagerBar(
            1, lastPage, [](qint64) {}, &window);
        // Showing a parent shows its children unless they were hidden explicitly, so an invisible
        // bar here has hidden itself.
        window.show();
        QVERIFY(!bar->isVisible());
        QVERIFY(bar->chips().isEmpty());
        QCOMPARE(bar->sizeHint().height() <= 0 || bar->maximumHeight() == 0, true);
    }

    void pressesReportThePage()
    {
        QList<qint64> chosen;
        // On page 4 the window is 2 to 6, so chip 0 is page 2 and chip 2 is page 4.
        PagerBar bar(4, 9, [&chosen](qint64 page) { chosen.append(page); });
        bar.show();
        QTest::mouseClick(bar.previousButton(), Qt::LeftButton);
        QTest::mouseClick(bar.nextButton(), Qt::LeftButton);
        QTest::mouseClick(bar.chips().at(0), Qt::LeftButton); // 2
        QTest::mouseClick(bar.chips().at(2), Qt::LeftButton); // the current one, 4
        // Both arrows count from page 4, giving 3 and then 5: a press reports a page but does not
        // move the bar.
        QCOMPARE(chosen, (QList<qint64>{3, 5, 2, 4}));
        QVERIFY(bar.chips().at(2)->isChecked());
        QVERIFY(!bar.chips().at(0)->isChecked());
    }
};

QTEST_MAIN(TestPagerBar)
#include "tst_pager_bar.moc"
