#include "kit_theme_fixture.h"

#include "platform/ui/see_through_scroll.h"
#include "support/test_main.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza::ui;

class TestSeeThroughScroll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    // Frameless and see-through; the content takes the area's width and scrolls when taller.
    void contentScrollsSeenThrough()
    {
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        for (int index = 0; index < 40; ++index)
            rows->addWidget(new QLabel(QStringLiteral("Équipe %1").arg(index)));
        QScrollArea *scroll = seeThroughScroll(content);
        scroll->resize(300, 200);
        scroll->show();
        QCOMPARE(scroll->widget(), content);
        QCOMPARE(scroll->frameShape(), QFrame::NoFrame);
        QVERIFY(!scroll->viewport()->autoFillBackground());
        QVERIFY(!content->autoFillBackground());
        QCOMPARE(content->width(), scroll->viewport()->width());
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        delete scroll;
    }
};

KELZA_TEST_MAIN(TestSeeThroughScroll)
#include "tst_see_through_scroll.moc"
