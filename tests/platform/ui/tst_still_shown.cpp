#include "still_shown_widget.h"

#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QTest>

using namespace kelza;
using kelza::test::VirtualSleeper;

class TestStillShown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void showsTheResultWhileStillShown()
    {
        VirtualSleeper sleeper(VirtualSleeper::Mode::Manual);
        StillShownWidget widget(sleeper);
        widget.load();
        QVERIFY(widget.isBusy());
        sleeper.advance(std::chrono::milliseconds(349));
        QVERIFY(widget.text().isEmpty());
        sleeper.advance(std::chrono::milliseconds(1));
        QCOMPARE(widget.text(), QStringLiteral("Chargé"));
        QVERIFY(!widget.isBusy());
    }

    // Under AddressSanitizer a member touched after deletion is reported.
    void touchesNothingOnceDeletedWhileWaiting()
    {
        VirtualSleeper sleeper(VirtualSleeper::Mode::Manual);
        auto *widget = new StillShownWidget(sleeper);
        widget->load();
        QCOMPARE(sleeper.pendingCount(), 1);

        delete widget;
        sleeper.completeAll();

        QCOMPARE(sleeper.pendingCount(), 0);
    }

    void aFailedLoadClearsBusyAndShowsTheGenericText()
    {
        VirtualSleeper sleeper;
        StillShownWidget widget(sleeper);
        widget.load(QStringLiteral("boom"));
        QVERIFY(!widget.isBusy());
        QCOMPARE(widget.errorText(), QStringLiteral("Une erreur est survenue."));
        QVERIFY(widget.text().isEmpty());
    }
};

KELZA_TEST_MAIN(TestStillShown)
#include "tst_still_shown.moc"
