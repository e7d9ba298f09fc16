#include "kit_theme_fixture.h"

#include "platform/providers/providers.h"
#include "platform/screen/page.h"
#include "platform/ui/async_view.h"
#include "platform/ui/error_state.h"
#include "platform/ui/record_list.h"
#include "platform/ui/server_returns.h"
#include "support/shown_error.h"
#include "support/test_main.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kelza;
using namespace kelza::ui;

namespace {

// Where the panel of a test is shown.
enum class Placing {
    putInPageLater, // built alone, then added to a page's section
    asyncViewFace, // the error face of an AsyncView of the page
    hiddenInPage, // in the page, but not shown (a tab not chosen)
    outsidePage, // in a window that is no page
    givenContainer, // outside any page, told the container
    leftToItsList, // in a page, its returns left to the list that shows it
};

std::exception_ptr offline()
{
    return std::make_exception_ptr(test::ShownError{QStringLiteral("Serveur injoignable.")});
}

void serverReturns(ProviderContainer &container)
{
    container.read(serverReturnsProvider.notifier())->update([](int returns) { return returns + 1; });
    QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(Placing)

class TestErrorState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testing::useFixtureTheme(); }

    // A panel with a retry runs it once at each return of the server, wherever it is shown in
    // a page; outside a page only when told the container; never without a retry.
    void runsItsRetryWhenTheServerIsBack_data()
    {
        QTest::addColumn<Placing>("placing");
        QTest::addColumn<bool>("withRetry");
        QTest::addColumn<int>("retries");
        QTest::newRow("put in a page after it was built") << Placing::putInPageLater << true << 2;
        QTest::newRow("error face of a view of the page") << Placing::asyncViewFace << true << 2;
        QTest::newRow("in the page, not shown") << Placing::hiddenInPage << true << 2;
        QTest::newRow("without a retry") << Placing::putInPageLater << false << 0;
        QTest::newRow("outside any page") << Placing::outsidePage << true << 0;
        QTest::newRow("outside any page, given the container") << Placing::givenContainer << true << 2;
        QTest::newRow("left to its list") << Placing::leftToItsList << true << 0;
    }

    void runsItsRetryWhenTheServerIsBack()
    {
        QFETCH(Placing, placing);
        QFETCH(bool, withRetry);
        QFETCH(int, retries);
        ProviderContainer container;
        int runs = 0;
        std::function<void()> retry;
        if (withRetry)
            retry = [&runs] { ++runs; };

        Page page(container);
        QWidget window;
        if (placing == Placing::asyncViewFace) {
            auto *faces = new AsyncView;
            faces->setStandardStates(1, 40, retry);
            page.addSection(faces);
            page.show();
            faces->showError(offline());
            QVERIFY(qobject_cast<ErrorState *>(faces->currentView()));
        } else {
            auto *panel = new ErrorState(offline(), retry);
            switch (placing) {
            case Placing::outsidePage:
            case Placing::givenContainer:
                panel->setParent(&window);
                window.show();
                if (placing == Placing::givenContainer)
                    panel->followServerReturns(container);
                break;
            case Placing::hiddenInPage:
                panel->hide();
                page.addSection(panel);
                page.show();
                break;
            case Placing::leftToItsList:
                panel->setFollowsPage(false);
                page.addSection(panel);
                page.show();
                break;
            default:
                page.show();
                page.addSection(panel);
                break;
            }
        }
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        serverReturns(container);
        serverReturns(container);
        QCOMPARE(runs, retries);
    }

    // The button runs the same retry.
    void theButtonRetries()
    {
        int runs = 0;
        ErrorState panel(offline(), [&runs] { ++runs; });
        auto *button = panel.findChild<QPushButton *>();
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Réessayer"));
        button->click();
        QCOMPARE(runs, 1);
    }

    // A retry that replaces the panel (the page shows its data again) ends it safely.
    void aRetryMayRemoveThePanel()
    {
        ProviderContainer container;
        Page page(container);
        QPointer<ErrorState> panel;
        int runs = 0;
        panel = new ErrorState(offline(), [&] {
            ++runs;
            delete panel.data();
        });
        page.addSection(panel);
        page.show();
        serverReturns(container);
        QVERIFY(!panel);
        serverReturns(container);
        QCOMPARE(runs, 1);
    }

    // A list in a page that follows the returns itself refreshes once at each, not once more
    // through its panel.
    void aListInAPageRefreshesOnce()
    {
        ProviderContainer container;
        Page page(container);
        auto *list = new RecordList<int>([](int row) { return qint64(row); });
        list->showCards([](int) { return new QWidget; }, singleColumn());
        int refreshes = 0;
        list->setRefresh([&refreshes] { ++refreshes; });
        page.addSection(list);
        page.show();
        const auto failed = AsyncValue<QList<int>>::error(offline());
        list->setValue(failed);
        list->followServerReturns(container);
        QCoreApplication::processEvents();
        serverReturns(container);
        QCOMPARE(refreshes, 1);
        list->setValue(failed);
        serverReturns(container);
        QCOMPARE(refreshes, 2);
    }
};

KELZA_TEST_MAIN(TestErrorState)
#include "tst_error_state.moc"
