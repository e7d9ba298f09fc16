/*
 * Walks a signed-in manager from the profile to the plans, into the payment view and back again.
 * Each step acts on the widgets of the running application and waits for the next page to be
 * visible before touching it. The plans page and its payment view belong to one screen object, so
 * the first step back changes what that screen shows and the second one leaves it.
 */
#include "client_session.h"

#include "features/plans/presentation/payment_view.h"
#include "features/plans/presentation/plan_card.h"
#include "features/plans/presentation/plan_grid.h"
#include "features/plans/presentation/plans_screen.h"
#include "features/profile_settings/presentation/profile_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/tab_bar.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Returns the first visible descendant of the type, or null. Hidden widgets are skipped because a
// page can still exist without being the one on show. Each call searches again, which lets the
// waiting macros use it as their condition.
template<typename W>
W *shownWidget(ClientSession &session)
{
    for (W *widget : session.showRoot().findChildren<W *>())
        if (widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

class TestPlansSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // From the profile's shortcut to the payment view of the popular plan and back twice.
    void managerReadsThePlansAndHowToPay()
    {
        ClientSession session;
        QVERIFY(session.signIn(managerEmail, managerPassword));
        Navigation(session.container()).open(QStringLiteral("/profile"));
        QTRY_VERIFY_WITH_TIMEOUT(shownWidget<ProfileScreen>(session), networkTimeout);
        QAbstractButton *shortcut = nullptr;
        // The lambda is called on the spot, so each try of the macro repeats the search until the
        // button is there. Several buttons may share the object name, so the text picks the right
        // one.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QAbstractButton *button :
                     shownWidget<ProfileScreen>(session)->findChildren<QAbstractButton *>(QStringLiteral("shortcut")))
                    if (button->text() == QStringLiteral("Abonnements") && button->isVisible())
                        shortcut = button;
                return shortcut != nullptr;
            }(),
            networkTimeout);
        shortcut->click();

        QTRY_VERIFY_WITH_TIMEOUT(shownWidget<PlansScreen>(session), networkTimeout);
        PlansScreen *screen = shownWidget<PlansScreen>(session);
        // The screen can be visible before its cards are, so their number is awaited before they
        // are read.
        QTRY_COMPARE_WITH_TIMEOUT(screen->grid()->cards().size(), 4, networkTimeout);
        QStringList names;
        int popular = -1;
        for (PlanCard *card : screen->grid()->cards()) {
            names.append(card->findChild<ui::Label *>(QStringLiteral("planName"))->text());
            // The name has just been appended, so the card's index is the size less one: for "Club
            // Plus", the third card, 3 - 1 = 2.
            if (card->isPopular())
                popular = int(names.size() - 1);
        }
        QCOMPARE(names, (QStringList{"Découverte", "Club", "Club Plus", "Académie"}));
        QCOMPARE(popular, 2);

        // The comparison above ends the test when it fails, so the index is never -1 here.
        screen->grid()->cards().at(popular)->subscribeButton()->click();
        QCOMPARE(screen->title(), QStringLiteral("Paiement"));
        PaymentView *payment = screen->paymentView();
        payment->tabs()->setCurrentIndex(1);
        QVERIFY(payment->currentTabView()
                    ->findChild<ui::Label *>(QStringLiteral("orangeMoneyText"))
                    ->text()
                    .contains(QStringLiteral("*144*4*6*27501#")));
        // The pay button is used from the first tab, so the view is switched back before the
        // click.
        payment->tabs()->setCurrentIndex(0);
        payment->payButton()->click();
        // The message may be hosted by the screen or by the application's root, and either is
        // accepted.
        QTRY_VERIFY(screen->findChild<ui::SnackBar *>() || session.showRoot().findChild<ui::SnackBar *>());

        QVERIFY(Navigation(session.container()).back());
        // The same pointer shows that the first step back only closed the payment view and did not
        // build a new screen.
        QCOMPARE(shownWidget<PlansScreen>(session), screen);
        QCOMPARE(screen->title(), QStringLiteral("Abonnements"));
        QVERIFY(Navigation(session.container()).back());
        QTRY_VERIFY_WITH_TIMEOUT(!shownWidget<PlansScreen>(session), networkTimeout);
        QVERIFY(shownWidget<ProfileScreen>(session));
    }
};

KELZA_TEST_MAIN(TestPlansSession)
#include "tst_plans_session.moc"
