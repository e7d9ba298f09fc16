#include "kit_theme_fixture.h"
#include "platform/ui/press_and_hold.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QContextMenuEvent>
#include <QTest>
#include <QWidget>

using namespace kelza;
using namespace kelza::ui;
using namespace std::chrono_literals;

namespace {

enum class Gesture { Hold, ReleaseEarly, Drag, RightClick, MenuKey, HoldTwice };

} // namespace

Q_DECLARE_METATYPE(Gesture)

class TestPressAndHold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testing::useFixtureTheme(); }

    void gestures_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("actions");
        QTest::newRow("held for the delay") << Gesture::Hold << 1;
        QTest::newRow("released before it") << Gesture::ReleaseEarly << 0;
        QTest::newRow("dragged while held") << Gesture::Drag << 0;
        QTest::newRow("right click") << Gesture::RightClick << 1;
        QTest::newRow("menu key on the focused widget") << Gesture::MenuKey << 1;
        QTest::newRow("released, then pressed again") << Gesture::HoldTwice << 1;
    }

    void gestures()
    {
        QFETCH(Gesture, gesture);
        QFETCH(int, actions);
        auto sleeper = std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual);
        QWidget window;
        window.resize(200, 100);
        auto *target = new QWidget(&window);
        target->setFocusPolicy(Qt::StrongFocus);
        target->setGeometry(10, 10, 100, 50);
        int acted = 0;
        new PressAndHold(target, sleeper, [&acted] { ++acted; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint at(20, 20);

        switch (gesture) {
        case Gesture::Hold:
            QTest::mousePress(target, Qt::LeftButton, {}, at);
            sleeper->advance(PressAndHold::kHoldDelay - 1ms);
            QCOMPARE(acted, 0);
            sleeper->advance(1ms);
            QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            break;
        case Gesture::ReleaseEarly:
            QTest::mousePress(target, Qt::LeftButton, {}, at);
            sleeper->advance(100ms);
            QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            sleeper->advance(PressAndHold::kHoldDelay);
            break;
        case Gesture::Drag:
            QTest::mousePress(target, Qt::LeftButton, {}, at);
            QTest::mouseMove(target, at + QPoint(40, 0));
            sleeper->advance(PressAndHold::kHoldDelay);
            QTest::mouseRelease(target, Qt::LeftButton, {}, at + QPoint(40, 0));
            break;
        case Gesture::RightClick: {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QCoreApplication::sendEvent(target, &menu);
            break;
        }
        case Gesture::MenuKey: {
            target->setFocus();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
            QCoreApplication::sendEvent(target, &menu);
            break;
        }
        case Gesture::HoldTwice:
            // The first press's wait ends during the second press: only the second acts.
            QTest::mousePress(target, Qt::LeftButton, {}, at);
            sleeper->advance(300ms);
            QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            QTest::mousePress(target, Qt::LeftButton, {}, at);
            sleeper->advance(300ms);
            QCOMPARE(acted, 0);
            sleeper->advance(200ms);
            QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            break;
        }
        QCOMPARE(acted, actions);
        sleeper->completeAll();
    }

    // A widget gone before the hold ends: nothing acts.
    void widgetGoneDuringTheHold()
    {
        auto sleeper = std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual);
        int acted = 0;
        {
            QWidget target;
            target.resize(50, 50);
            new PressAndHold(&target, sleeper, [&acted] { ++acted; });
            target.show();
            QTest::mousePress(&target, Qt::LeftButton, {}, QPoint(5, 5));
        }
        sleeper->completeAll();
        QCOMPARE(acted, 0);
    }
};

KELZA_TEST_MAIN(TestPressAndHold)
#include "tst_press_and_hold.moc"
