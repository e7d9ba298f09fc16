#include "kit_theme_fixture.h"

#include "platform/ui/scroll_away_header.h"
#include "support/test_main.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>

using namespace kelza::ui;

namespace {

constexpr int kHeader = 150;
constexpr int kBar = 40;
constexpr int kHeight = 600;

QWidget *fixedBox(int height)
{
    auto *box = new QWidget;
    box->setFixedHeight(height);
    return box;
}

// A header 150 high over a bar 40 high, over one page 2000 high that scrolls, in a window
// 400 x 600.
struct HeaderPage
{
    HeaderPage()
        : header(fixedBox(kHeader))
        , bar(fixedBox(kBar))
        , scroll(new QScrollArea)
        , view(header, bar, scroll)
    {
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(fixedBox(2000));
        scroll->setWidgetResizable(true);
        view.setScrollArea(scroll);
        view.resize(400, kHeight);
        view.show();
    }

    QScrollBar *pageBar() const { return scroll->verticalScrollBar(); }

    // A wheel turn of `steps` notches (positive: up) over `target`.
    void wheel(QWidget *target, int steps)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // As from the mouse: an event the target leaves goes on to its parents.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(target, &event);
    }

    QWidget *header;
    QWidget *bar;
    QScrollArea *scroll;
    ScrollAwayHeader view;
};

} // namespace

class TestScrollAwayHeader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void scrollingDownMovesTheHeaderAwayThenThePage()
    {
        HeaderPage page;
        QCOMPARE(page.bar->y(), kHeader);
        QVERIFY(!page.view.showsShadow());

        page.pageBar()->setValue(100);
        QCOMPARE(page.view.offset(), 100);
        QCOMPARE(page.pageBar()->value(), 0);
        QCOMPARE(page.header->y(), -100);
        QCOMPARE(page.bar->y(), 50);
        QVERIFY(!page.view.isPinned());

        page.pageBar()->setValue(130);
        QVERIFY(page.view.isPinned());
        QCOMPARE(page.pageBar()->value(), 80);
        QCOMPARE(page.bar->y(), 0);
        QVERIFY(page.view.showsShadow());
        // The page fills the height below the pinned bar: its end can be reached.
        QCOMPARE(page.scroll->geometry(), QRect(0, kBar, 400, kHeight - kBar));
        page.pageBar()->setValue(page.pageBar()->maximum());
        QCOMPARE(page.scroll->widget()->mapTo(&page.view, QPoint(0, 2000)).y(), kHeight);
    }

    void scrollingUpBringsTheHeaderBackFromThePagesTop()
    {
        HeaderPage page;
        page.pageBar()->setValue(kHeader + 60);
        QVERIFY(page.view.isPinned());
        QCOMPARE(page.pageBar()->value(), 60);

        // Up over the page: the page goes back to its top, then the header comes back.
        page.wheel(page.scroll->viewport(), 1);
        QCOMPARE(page.pageBar()->value(), 0);
        QCOMPARE(page.view.offset(), kHeader);
        page.wheel(page.scroll->viewport(), 1);
        QVERIFY(page.view.offset() < kHeader);
        QVERIFY(!page.view.showsShadow());
        page.wheel(page.header, 10);
        QCOMPARE(page.view.offset(), 0);
        QCOMPARE(page.bar->y(), kHeader);

        // Down over the header: it moves away, then the page scrolls.
        page.wheel(page.header, -10);
        QVERIFY(page.view.isPinned());
        QVERIFY(page.pageBar()->value() > 0);
    }

    void anotherPageKeepsTheHeaderWhereItIs()
    {
        HeaderPage page;
        page.pageBar()->setValue(70);
        QCOMPARE(page.view.offset(), 70);
        QScrollArea other;
        other.setWidget(fixedBox(3000));
        other.resize(400, 400);
        other.show();
        page.view.setScrollArea(&other);
        QCOMPARE(page.view.offset(), 70);
        other.verticalScrollBar()->setValue(20);
        QCOMPARE(page.view.offset(), 90);
        page.pageBar()->setValue(10);
        QCOMPARE(page.view.offset(), 90);
    }
};

KELZA_TEST_MAIN(TestScrollAwayHeader)
#include "tst_scroll_away_header.moc"
