/*
 * Checks how ui::TwoPanes places, shows and owns its two panes as its own width changes. Each case
 * puts the piece in a larger window without a layout, gives it an explicit size, flushes posted
 * events and then reads the panes back. The width of 900 is the turning point: at 900 the panes
 * stand side by side, at 899 the narrow form applies. That form is a stack by default, and the
 * options can turn it into the primary pane alone or a scrolling stack.
 */
#include "kit_theme_fixture.h"
#include "platform/ui/two_panes.h"
#include "support/test_main.h"

#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using namespace kelza;

namespace {

// The minimum height makes stacked positions predictable. The widget starts without a parent and
// is handed to a TwoPanes, which then owns it.
QWidget *pane(int height)
{
    auto *widget = new QWidget;
    widget->setMinimumHeight(height);
    return widget;
}

} // namespace

class TestTwoPanes : public QObject
{
    Q_OBJECT

private:
    // The piece laid out `width` wide inside a wider window.
    static void layOut(QWidget &window, ui::TwoPanes *panes, int width)
    {
        // The window has no layout, so nothing but the test resizes the piece and `width` stays
        // exact.
        panes->setGeometry(0, 0, width, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Layout requests are posted rather than run at once; they are delivered here so that the
        // caller reads settled geometries.
        QCoreApplication::sendPostedEvents();
    }

    static void resizeTo(ui::TwoPanes *panes, int width)
    {
        panes->resize(width, 600);
        QCoreApplication::sendPostedEvents();
    }

private Q_SLOTS:
    void initTestCase() { ui::testing::useFixtureTheme(); }

    // Side by side from the breakpoint of the piece's own width, sharing it equally; stacked
    // one pixel below it.
    void equalPanesFollowTheirOwnWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("breakpoint") << 900 << true;
        QTest::newRow("one pixel below") << 899 << false;
        QTest::newRow("wide") << 1180 << true;
    }
    void equalPanesFollowTheirOwnWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QWidget window;
        window.resize(1300, 700);
        QWidget *first = pane(40);
        QWidget *second = pane(80);
        auto *panes = new ui::TwoPanes(first, second, {.spacing = 16}, &window);
        layOut(window, panes, width);
        QCOMPARE(panes->isWide(), wide);
        if (wide) {
            // For 900 a cell is (900 - 16) / 2 = 442, for 1180 it is 582. One pixel of slack
            // allows for rounding.
            const int cell = (width - 16) / 2;
            QVERIFY(qAbs(first->width() - cell) <= 1);
            QVERIFY(qAbs(second->width() - cell) <= 1);
            // QRect::right() is left + width - 1, so the + 1 reaches the first pixel after the
            // pane and 16 is the gap.
            QCOMPARE(second->geometry().left(), first->geometry().right() + 1 + 16);
            QCOMPARE(second->geometry().top(), first->geometry().top());
        } else {
            QCOMPARE(panes->minimumSizeHint().height(), 40 + 16 + 80);
            // Cut from 600 to 136, the sum of minimums and gap, the piece has no spare height to
            // share out, so each pane sits at its minimum.
            panes->resize(width, 40 + 16 + 80);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(first->geometry(), QRect(0, 0, width, 40));
            QCOMPARE(second->geometry(), QRect(0, 40 + 16, width, 80));
        }
    }

    // A list and its detail: a fixed panel, a one-pixel rule, the detail taking the rest;
    // narrow, the panel alone.
    void masterAndDetail_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("detailShown");
        QTest::newRow("1200") << 1200 << true;
        QTest::newRow("900") << 900 << true;
        QTest::newRow("899") << 899 << false;
        QTest::newRow("600") << 600 << false;
    }
    void masterAndDetail()
    {
        QFETCH(int, width);
        QFETCH(bool, detailShown);
        QWidget window;
        window.resize(1300, 700);
        QWidget *list = pane(40);
        QWidget *detail = pane(40);
        auto *panes = new ui::TwoPanes(
            list, detail, {.primaryWidth = 360, .divider = true, .narrow = ui::TwoPanes::Narrow::PrimaryOnly}, &window);
        layOut(window, panes, width);
        QCOMPARE(detail->isVisibleTo(panes), detailShown);
        if (detailShown) {
            QCOMPARE(list->geometry(), QRect(0, 0, 360, 600));
            // The rule fills pixel column 360, so the detail starts at 361; at 900 it is 539 wide.
            QCOMPARE(detail->geometry(), QRect(361, 0, width - 361, 600));
        } else {
            QCOMPARE(list->geometry(), QRect(0, 0, width, 600));
        }
    }

    // Crossing the breakpoint tells the owner once per crossing; new panes take the place of
    // the former ones, which go.
    void crossingTheBreakpoint()
    {
        QWidget window;
        window.resize(1300, 700);
        auto *panes = new ui::TwoPanes(pane(40), pane(40), {}, &window);
        layOut(window, panes, 1000);
        QSignalSpy changes(panes, &ui::TwoPanes::wideChanged);
        // 1000 to 950 stays wide and is silent; 800 crosses, and 700 is still narrow, so a single
        // signal carrying false is expected.
        resizeTo(panes, 950);
        QCOMPARE(changes.count(), 0);
        resizeTo(panes, 800);
        resizeTo(panes, 700);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toBool(), false);
        // A QPointer turns null when its widget is deleted, so the pane's end can be checked
        // without touching freed memory.
        QPointer<QWidget> former = panes->primary();
        QWidget *next = pane(10);
        panes->setPanes(next, nullptr);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!former);
        QCOMPARE(panes->primary(), next);
        QCOMPARE(next->width(), 700);
    }

    // A pane the narrow layout leaves out is the piece's all the same: it goes with it.
    void aPaneLeftOutIsOwned()
    {
        QWidget window;
        window.resize(700, 600);
        QPointer<QWidget> detail = pane(40);
        auto *panes = new ui::TwoPanes(pane(40), detail, {.narrow = ui::TwoPanes::Narrow::PrimaryOnly}, &window);
        layOut(window, panes, 600);
        QVERIFY(!detail->isVisibleTo(panes));
        QVERIFY(panes->isAncestorOf(detail));
        delete panes;
        QVERIFY(!detail);
    }

    // Stacked panes may scroll together in a scroll of their own; side by side they do not.
    void stackedPanesMayScroll()
    {
        QWidget window;
        window.resize(1300, 700);
        QWidget *month = pane(330);
        QWidget *day = pane(900);
        auto *panes = new ui::TwoPanes(month, day, {.secondaryWidth = 380, .stackScrolls = true}, &window);
        layOut(window, panes, 700);
        // Found once and used through both later resizes, so the scroll area itself has to survive
        // the switch; only its content is taken out and put back.
        auto *scroll = panes->findChild<QScrollArea *>();
        QVERIFY(scroll->isVisibleTo(panes));
        QVERIFY(scroll->widget()->isAncestorOf(day));
        resizeTo(panes, 1200);
        QVERIFY(!scroll->isVisibleTo(panes));
        QVERIFY(!scroll->widget());
        QCOMPARE(day->width(), 380);
        QCOMPARE(month->width(), 1200 - 380);
        resizeTo(panes, 700);
        QVERIFY(scroll->widget()->isAncestorOf(day));
        // Measured against the viewport, since a scroll bar may take part of the 700.
        QCOMPARE(day->width(), scroll->viewport()->width());
    }
};

KELZA_TEST_MAIN(TestTwoPanes)
#include "tst_two_panes.moc"
