#include "kit_theme_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/page_bar.h"
#include "support/test_main.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace kelza::ui;

namespace {

// The buttons of the bar as they read: numbers, and "…" for a gap.
QStringList shownButtons(const PageBar &bar)
{
    QStringList labels;
    for (const qint64 number : PageBar::window(PageBar::Window::Ends, bar.page(), bar.lastPage()))
        labels.append(number == PageBar::kGap ? QStringLiteral("…") : QString::number(number));
    return labels;
}

// What the bar shows between its arrows, in order: the page buttons' numbers and "…" for a gap.
QStringList readButtons(const PageBar &bar)
{
    QStringList shown;
    const QLayout *row = bar.previousButton()->parentWidget()->layout();
    for (int i = 0; i < row->count(); ++i) {
        const QWidget *item = row->itemAt(i)->widget();
        if (!item || item == bar.previousButton() || item == bar.nextButton())
            continue;
        if (const auto *chip = qobject_cast<const Chip *>(item))
            shown.append(chip->text());
        else if (const auto *label = qobject_cast<const QLabel *>(item); label && label->text() == u"…")
            shown.append(label->text());
    }
    return shown;
}

} // namespace

class TestPageBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testing::useFixtureTheme(); }

    void aroundThePage_data()
    {
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("lastPage");
        QTest::addColumn<QList<qint64>>("buttons");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("start") << qint64(1) << qint64(10) << QList<qint64>{1, 2, 3, 4, 5} << false << true;
        QTest::newRow("second") << qint64(2) << qint64(10) << QList<qint64>{1, 2, 3, 4, 5} << true << true;
        QTest::newRow("middle") << qint64(5) << qint64(7) << QList<qint64>{3, 4, 5, 6, 7} << true << true;
        QTest::newRow("middle of many") << qint64(6) << qint64(20) << QList<qint64>{4, 5, 6, 7, 8} << true << true;
        QTest::newRow("end, not shifted") << qint64(10) << qint64(10) << QList<qint64>{8, 9, 10} << true << false;
        QTest::newRow("two pages") << qint64(2) << qint64(2) << QList<qint64>{1, 2} << true << false;
    }

    void aroundThePage()
    {
        QFETCH(qint64, page);
        QFETCH(qint64, lastPage);
        QFETCH(QList<qint64>, buttons);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        PageBar bar;
        bar.setPages(page, lastPage);
        QList<qint64> shown;
        for (const Chip *chip : bar.pageButtons()) {
            shown.append(chip->text().toLongLong());
            QCOMPARE(chip->isChecked(), chip->text().toLongLong() == page);
        }
        QCOMPARE(shown, buttons);
        QCOMPARE(bar.previousButton()->isEnabled(), previous);
        QCOMPARE(bar.nextButton()->isEnabled(), next);
        QVERIFY(!bar.isHidden());
    }

    // A single page or none: no bar at all, unless the page line is asked for.
    void singlePage()
    {
        for (const qint64 last : {0, 1}) {
            PageBar bar;
            bar.setPages(1, last);
            QVERIFY(bar.isHidden());
            bar.setShowsPageLine(true);
            QVERIFY(!bar.isHidden());
            QCOMPARE(bar.pageLine(), QStringLiteral("Page 1 sur %1").arg(last));
        }
    }

    void endsAndGaps_data()
    {
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("lastPage");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("first") << qint64(1) << qint64(10) << QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"…"_qs, u"10"_qs};
        QTest::newRow("fourth") << qint64(4) << qint64(10)
                                << QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"…"_qs, u"10"_qs};
        QTest::newRow("fifth") << qint64(5) << qint64(10) << QStringList{u"1"_qs, u"…"_qs, u"3"_qs, u"4"_qs, u"5"_qs,
                                                                         u"6"_qs, u"7"_qs, u"…"_qs, u"10"_qs};
        QTest::newRow("last") << qint64(10) << qint64(10) << QStringList{u"1"_qs, u"…"_qs, u"8"_qs, u"9"_qs, u"10"_qs};
        QTest::newRow("one page") << qint64(1) << qint64(1) << QStringList{u"1"_qs};
        QTest::newRow("stale page") << qint64(12) << qint64(10) << QStringList{u"1"_qs, u"…"_qs, u"10"_qs};
    }

    void endsAndGaps()
    {
        QFETCH(qint64, page);
        QFETCH(qint64, lastPage);
        QFETCH(QStringList, buttons);
        PageBar bar;
        bar.setWindow(PageBar::Window::Ends);
        bar.setPages(page, lastPage);
        QCOMPARE(shownButtons(bar), buttons);
        QCOMPARE(bar.nextButton()->isEnabled(), page < lastPage);
        QCOMPARE(bar.previousButton()->isEnabled(), page > 1);
    }

    void rangeOfRows_data()
    {
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("range");
        QTest::newRow("full page") << qint64(2) << qint64(40) << QStringLiteral("16–30 sur 40");
        QTest::newRow("short last page") << qint64(3) << qint64(40) << QStringLiteral("31–40 sur 40");
        QTest::newRow("one row on the last page") << qint64(3) << qint64(31) << QStringLiteral("31–31 sur 31");
    }

    void rangeOfRows()
    {
        QFETCH(qint64, page);
        QFETCH(qint64, total);
        QFETCH(QString, range);
        PageBar bar;
        bar.setWindow(PageBar::Window::Ends);
        bar.setPages(page, (total + 14) / 15);
        bar.setRange(total, 15);
        QCOMPARE(bar.rangeText(), range);
    }

    void noRowsNoBar()
    {
        PageBar bar;
        bar.setWindow(PageBar::Window::Ends);
        bar.setPages(1, 1);
        bar.setRange(0, 15);
        QVERIFY(bar.isHidden());
    }

    // Every button reports its page, the current one too.
    void choosing()
    {
        PageBar bar;
        bar.setPages(3, 7);
        QSignalSpy chosen(&bar, &PageBar::pageChosen);
        QTest::mouseClick(bar.previousButton(), Qt::LeftButton);
        QTest::mouseClick(bar.nextButton(), Qt::LeftButton);
        QTest::mouseClick(bar.pageButtons().at(2), Qt::LeftButton);
        QTest::mouseClick(bar.pageButtons().at(4), Qt::LeftButton);
        QCOMPARE(chosen.size(), 4);
        QCOMPARE(chosen.at(0).at(0).toLongLong(), 2);
        QCOMPARE(chosen.at(1).at(0).toLongLong(), 4);
        QCOMPARE(chosen.at(2).at(0).toLongLong(), 3);
        QCOMPARE(chosen.at(3).at(0).toLongLong(), 5);
        // The current page's button stays selected after its click.
        QVERIFY(bar.pageButtons().at(2)->isChecked());
    }

    // A new page relabels the buttons the bar had, in order, rather than making new ones: the
    // bar reads as the new window, gaps come and go, and each button reports its new page.
    void newPageRelabelsTheButtons_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("forward, a gap comes")
            << qint64(1) << qint64(5)
            << QStringList{u"1"_qs, u"…"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"…"_qs, u"10"_qs};
        QTest::newRow("back, a gap goes")
            << qint64(5) << qint64(2) << QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"…"_qs, u"10"_qs};
        QTest::newRow("the next page") << qint64(4) << qint64(5)
                                       << QStringList{u"1"_qs, u"…"_qs, u"3"_qs, u"4"_qs, u"5"_qs,
                                                      u"6"_qs, u"7"_qs, u"…"_qs, u"10"_qs};
    }

    void newPageRelabelsTheButtons()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(QStringList, buttons);
        PageBar bar;
        bar.setWindow(PageBar::Window::Ends);
        bar.setRange(150, 15);
        bar.setPages(from, 10);
        const QList<Chip *> before = bar.pageButtons();
        bar.setPages(to, 10);
        QCOMPARE(readButtons(bar), buttons);
        const QList<Chip *> after = bar.pageButtons();
        for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
            QCOMPARE(after.at(i), before.at(i));
        QCOMPARE(bar.rangeText(), QStringLiteral("%1–%2 sur 150").arg((to - 1) * 15 + 1).arg(to * 15));
        QSignalSpy chosen(&bar, &PageBar::pageChosen);
        for (Chip *chip : after) {
            QCOMPARE(chip->isChecked(), chip->text().toLongLong() == to);
            QTest::mouseClick(chip, Qt::LeftButton);
            QCOMPARE(chosen.takeLast().at(0).toLongLong(), chip->text().toLongLong());
        }
    }

    void spread_data()
    {
        QTest::addColumn<bool>("spread");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("spread, room for both") << true << 700 << true;
        QTest::newRow("spread, short of room") << true << 250 << false;
        QTest::newRow("centred") << false << 700 << true;
    }

    // A spread bar puts the range at the left end and the buttons at the right end, the buttons
    // under the range (8 pixels below, at the left) when both do not fit; an ordinary bar
    // centres the buttons beside the range.
    void spread()
    {
        QFETCH(bool, spread);
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        QWidget window;
        auto *bar = new PageBar(&window);
        bar->setSpread(spread);
        bar->setPages(1, 3);
        bar->setRange(40, 15);
        window.resize(width, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Laid out once shown, in the theme's fonts.
        bar->setGeometry(0, 0, width, bar->hasHeightForWidth() ? bar->heightForWidth(width) : bar->sizeHint().height());
        const QWidget *range = bar->findChild<QWidget *>(QStringLiteral("pageRange"));
        QVERIFY(range);
        const QRect text(range->mapTo(bar, QPoint()), range->size());
        const QRect previous(bar->previousButton()->mapTo(bar, QPoint()), bar->previousButton()->size());
        const QRect next(bar->nextButton()->mapTo(bar, QPoint()), bar->nextButton()->size());
        QCOMPARE(text.left(), 0);
        QCOMPARE(qAbs(previous.center().y() - text.center().y()) <= 1, oneLine);
        if (!oneLine) {
            QCOMPARE(previous.left(), 0);
            QCOMPARE(previous.top(), text.bottom() + 1 + 8);
            QVERIFY(bar->height() >= next.bottom());
        } else if (spread) {
            QCOMPARE(next.right(), width - 1);
        } else {
            QVERIFY(next.right() < width - 1);
            QVERIFY(previous.left() > text.right() + 16);
        }
    }
};

KELZA_TEST_MAIN(TestPageBar)
#include "tst_page_bar.moc"
