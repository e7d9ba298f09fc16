#include "platform/ui/pointer_follow.h"
#include "platform/ui/pressable_button.h"
#include "support/test_main.h"

#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;

namespace {

// A tall entry that shows nothing of its own.
class HoverEntry : public ui::PressableButton
{
public:
    HoverEntry() { setFixedHeight(60); }

protected:
    void paintEvent(QPaintEvent *) override { }
};

} // namespace

class TestPointerFollow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Entries scrolled under a pointer that stays still: the one that went away is left, the one
    // that came under the pointer entered, as if the pointer had moved; without it, Qt leaves the
    // hover where it was until the pointer moves.
    void scrollingTellsEnterAndLeave_data()
    {
        QTest::addColumn<bool>("following");
        QTest::newRow("followed") << true;
        QTest::newRow("left to Qt") << false;
    }

    void scrollingTellsEnterAndLeave()
    {
        QFETCH(bool, following);
        QScrollArea area;
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        column->setSpacing(0);
        QList<HoverEntry *> entries;
        for (int i = 0; i < 12; ++i)
            column->addWidget(entries.emplace_back(new HoverEntry));
        area.setWidget(list);
        area.setWidgetResizable(true);
        area.resize(200, 200);
        if (following)
            ui::followPointerOnScroll(&area);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The pointer itself moves (the window system's, not only an event), as a user's does.
        QCursor::setPos(entries.at(1)->mapToGlobal(entries.at(1)->rect().center()));
        QTRY_VERIFY(entries.at(1)->underMouse());

        area.verticalScrollBar()->setValue(entries.at(2)->y() - entries.at(1)->y());
        QCoreApplication::processEvents();
        QCOMPARE(entries.at(1)->underMouse(), !following);
        QCOMPARE(entries.at(2)->underMouse(), following);
    }
};

KELZA_TEST_MAIN(TestPointerFollow)
#include "tst_pointer_follow.moc"
