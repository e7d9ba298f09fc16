#include "kit_theme_fixture.h"

#include "platform/ui/sideways_scroll.h"
#include "support/test_main.h"

#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza::ui;

class TestSidewaysScroll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    // Narrower than the content's minimum width: the content keeps it and the window adds
    // the scroll bar to its height; wider: the content fills the window, no bar.
    void scrollsOnlyWhenNarrower_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("overflows");
        QTest::newRow("narrower") << 300 << true;
        QTest::newRow("as wide") << 500 << false;
        QTest::newRow("wider") << 800 << false;
    }

    void scrollsOnlyWhenNarrower()
    {
        QFETCH(int, width);
        QFETCH(bool, overflows);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *content = new QWidget;
        content->setMinimumSize(500, 60);
        auto *scroll = new SidewaysScroll(content);
        column->addWidget(scroll);
        column->addStretch(1);
        window.resize(width, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(scroll->overflows(), overflows);
        QCOMPARE(content->width(), qMax(width, 500));
        const int bar = overflows ? scroll->horizontalScrollBar()->sizeHint().height() : 0;
        QTRY_COMPARE(scroll->height(), 60 + bar);
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), false);
    }
};

KELZA_TEST_MAIN(TestSidewaysScroll)
#include "tst_sideways_scroll.moc"
