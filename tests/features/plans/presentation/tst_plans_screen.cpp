/*
 * Tests the plans page from its catalogue of cards to its payment view. The grid's rules (popular
 * plan, column count, reuse of cards) are checked on PlanGrid directly, without a server. The
 * other tests start the page in a ScreenFixture whose server answers are scripted beforehand, then
 * click cards, tabs and back controls and read the visible widgets. Choosing a plan swaps the
 * catalogue for the payment view inside the same screen, so several tests first click a card's
 * subscribe button and then look at the payment texts.
 */
#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "features/plans/plans_routes.h"
#include "features/plans/presentation/payment_view.h"
#include "features/plans/presentation/plan_card.h"
#include "features/plans/presentation/plan_grid.h"
#include "features/plans/presentation/plans_screen.h"
#include "platform/routing/back_button.h"
#include "platform/routing/navigation.h"
#include "platform/routing/router.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/text_field.h"
#include "support/screen_fixture.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace kelza;
using namespace kelza::test;

namespace {

// The server's endpoint, not to be confused with "/plans", the route of the page itself.
const QString kPlansPath = QStringLiteral("/api/plans");

// Plan i gets id i * 10 and price (i - 1) * 2500, so three plans have ids 10, 20, 30 and prices 0,
// 2500, 5000, the first being free. A count of 0 gives "[]".
QByteArray plansJson(int count)
{
    QByteArray json = "[";
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            json += ',';
        // The first arg() fills all three %1 places with the id, the second fills %2 with the
        // price.
        json += QStringLiteral(R"({"id": %1, "nom": "Formule %1", "prix": %2, "description": "Pour %1"})")
                    .arg(i * 10)
                    .arg((i - 1) * 2500)
                    .toUtf8();
    }
    return json + "]";
}

// The text a rich label shows, its narrow spaces as plain ones (the document turns them so).
QString plainText(const QString &richText)
{
    QTextDocument document;
    // Parsing the HTML drops the tags and decodes the entities, so a name holding markup can be
    // compared as it was typed.
    document.setHtml(richText);
    return document.toPlainText().replace(QChar(0x202F), u' ');
}

QString labelText(const QWidget &root, const QString &name)
{
    auto *label = root.findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestPlansScreen : public QObject
{
    Q_OBJECT

private:
    // The page over `answer`, pushed over "/" or opened first; null when its data never shows.
    static PlansScreen *open(ScreenFixture &f, const QByteArray &answer, bool pushed = false, int width = 900)
    {
        // The session and the route are set before start(), because the page asks for the plans as
        // soon as it opens.
        f.signIn(manager);
        f.server.setRoute("GET", kPlansPath, ScriptedResponse::json(200, answer));
        f.start(plansRoutes() + labelRoutes({QStringLiteral("/")}), QStringLiteral("/plans"),
                pushed ? QStringLiteral("/") : QString(), width);
        installBackKeys(*f.router);
        PlansScreen *screen = nullptr;
        // The page may not exist at the first polls, so it is looked up again each time. Any face
        // but Loading ends the wait, Empty and Error included; callers that need cards have to
        // script an answer that holds plans.
        const bool shown = QTest::qWaitFor([&] {
            screen = f.page<PlansScreen>();
            return screen && screen->plansView()->face() != ui::AsyncView::Face::Loading;
        });
        return shown ? screen : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void popularPlanIsTheMiddleOne_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("popular"); // position, -1: none
        // The popular position is count / 2, from three plans up: 3 gives 1, 5 gives 2. With fewer
        // there is no middle to single out.
        QTest::newRow("none") << 0 << -1;
        QTest::newRow("one") << 1 << -1;
        QTest::newRow("two") << 2 << -1;
        QTest::newRow("three") << 3 << 1;
        // An even count has two middle plans and the later one is taken: position 2 of 0 to 3.
        QTest::newRow("four") << 4 << 2;
        QTest::newRow("five") << 5 << 2;
        QTest::newRow("eight") << 8 << 4;
    }

    void popularPlanIsTheMiddleOne()
    {
        QFETCH(int, count);
        QFETCH(int, popular);
        QList<PlanInfo> plans;
        // Ids start at 100 so that a position returned in place of an id fails: for three plans
        // the expected answer is 101, not 1.
        for (int i = 0; i < count; ++i)
            plans.append(PlanInfo{.id = 100 + i});
        QCOMPARE(PlanGrid::popularId(plans), popular < 0 ? std::nullopt : std::optional<qint64>(100 + popular));
    }

    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The widths sit on both sides of each threshold: 599 and 600 for the second column, 899
        // and 900 for the third.
        for (const auto &[width, columns] :
             QList<std::pair<int, int>>{{320, 1}, {599, 1}, {600, 2}, {650, 2}, {899, 2}, {900, 3}, {1000, 3}})
            QTest::addRow("%d", width) << width << columns;
    }

    void columnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(PlanGrid::columnsFor(width), columns);
    }

    void plansGivenAgainKeepTheirCards_data()
    {
        QTest::addColumn<QList<qint64>>("ids"); // the plans given again (name "Formule <id>")
        QTest::addColumn<qint64>("renamed"); // a plan given with another name, 0: none
        QTest::addColumn<QList<qint64>>("kept"); // whose cards stay
        QTest::newRow("the same plans") << QList<qint64>{10, 20} << qint64(0) << QList<qint64>{10, 20};
        // A new name changes what the card shows, so plan 20 gets a new card while plan 10 keeps
        // its own.
        QTest::newRow("one renamed") << QList<qint64>{10, 20} << qint64(20) << QList<qint64>{10};
        // The kept ids are sorted before the comparison, so they are listed in ascending order
        // here whatever the order of the plans.
        QTest::newRow("in another order") << QList<qint64>{20, 10} << qint64(0) << QList<qint64>{10, 20};
        // Three plans: the middle one becomes the popular one, its card shows it.
        QTest::newRow("one added") << QList<qint64>{10, 20, 30} << qint64(0) << QList<qint64>{10};
        QTest::newRow("one left") << QList<qint64>{20} << qint64(0) << QList<qint64>{20};
    }

    // Given the plans again, the grid keeps the cards of the plans shown as before and lays
    // every card out in the new order.
    void plansGivenAgainKeepTheirCards()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, renamed);
        QFETCH(QList<qint64>, kept);
        const auto plan = [](qint64 id, const QString &name) {
            return PlanInfo{.id = id, .nom = name.isEmpty() ? QStringLiteral("Formule %1").arg(id) : name};
        };
        PlanGrid grid(nullptr, [](const PlanInfo &) {});
        grid.setPlans({plan(10, {}), plan(20, {})});
        // QPointer turns null when its card is deleted. With plain pointers, a new card allocated
        // at the address of a deleted one could pass for a kept card.
        const QHash<qint64, QPointer<PlanCard>> before{{10, grid.cards().at(0)}, {20, grid.cards().at(1)}};
        QList<PlanInfo> again;
        for (const qint64 id : ids)
            again.append(plan(id, id == renamed ? QStringLiteral("Autre") : QString()));
        grid.setPlans(again);
        QCOMPARE(grid.cards().size(), ids.size());
        QList<qint64> keptIds;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            PlanCard *card = grid.cards().at(i);
            // Checked for kept and new cards alike: position i must show the name of plan i in the
            // list given last.
            QCOMPARE(labelText(*card, u"planName"_qs), again.at(i).nom);
            // An id that was not shown before, such as 30, yields a null pointer here and so does
            // not count as kept.
            if (before.value(ids.at(i)) == card)
                keptIds.append(ids.at(i));
        }
        std::ranges::sort(keptIds);
        QCOMPARE(keptIds, kept);
        // Replaced cards must be gone from the grid's children when setPlans() returns, not just
        // from cards(); no event loop runs in between to delete them later.
        QCOMPARE(grid.findChildren<PlanCard *>().size(), ids.size());
    }

    // Cards in the server's order; the middle one popular; free only at exactly 0.
    void catalogueShowsThePlans()
    {
        ScreenFixture f;
        const QByteArray answer = R"([{"id": 1, "nom": "Découverte", "prix": 0},
            {"id": 2, "nom": "Petit", "prix": 0.4, "image": ""},
            {"id": 3, "nom": "Club", "prix": "2500", "description": "Pour les clubs"},
            {"id": 4, "nom": "Illisible", "prix": "beaucoup"}])";
        PlansScreen *screen = open(f, answer);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("Abonnements"));
        const QList<PlanCard *> cards = screen->grid()->cards();
        QCOMPARE(cards.size(), 4);
        QStringList names, prices, months;
        QList<bool> popular;
        for (PlanCard *card : cards) {
            names.append(labelText(*card, QStringLiteral("planName")));
            prices.append(labelText(*card, QStringLiteral("planPrice")));
            months.append(labelText(*card, QStringLiteral("planPerMonth")));
            popular.append(card->isPopular());
            // The popular plan is marked twice, by a filled button and by a badge; on the other
            // cards the badge must not exist at all, not merely be hidden.
            QCOMPARE(card->subscribeButton()->kind(),
                     card->isPopular() ? ui::Button::Kind::Filled : ui::Button::Kind::Outlined);
            QCOMPARE(card->findChild<QWidget *>(QStringLiteral("popularBadge")) != nullptr, card->isPopular());
        }
        QCOMPARE(names, (QStringList{"Découverte", "Petit", "Club", "Illisible"}));
        QCOMPARE(prices, (QStringList{"Gratuit", "0 F CFA", QStringLiteral("2\u202F500 F CFA"), "Gratuit"}));
        QCOMPARE(months, (QStringList{"<none>", "/ mois", "/ mois", "<none>"}));
        // Four plans, so the popular one is at position 4 / 2 = 2, "Club".
        QCOMPARE(popular, (QList<bool>{false, false, true, false}));
        QCOMPARE(labelText(*cards.at(2), QStringLiteral("planDescription")), QStringLiteral("Pour les clubs"));
    }

    void emptyAndFailedLists_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<int>("face");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << ScriptedResponse::json(200, "[]") << int(ui::AsyncView::Face::Empty)
                               << QStringLiteral("Aucun plan disponible");
        QTest::newRow("refused") << ScriptedResponse::json(500, R"({"message": "Service indisponible."})")
                                 << int(ui::AsyncView::Face::Error) << QStringLiteral("Service indisponible.");
    }

    void emptyAndFailedLists()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(int, face);
        QFETCH(QString, text);
        ScreenFixture f;
        // The steps of open() are repeated here because it scripts a 200 answer, while one of
        // these rows needs a 500.
        f.signIn(manager);
        f.server.setRoute("GET", kPlansPath, answer);
        f.start(plansRoutes(), QStringLiteral("/plans"));
        PlansScreen *screen = nullptr;
        // The assignment runs at each try, so screen is refreshed until the page exists and shows
        // the expected face.
        QTRY_VERIFY((screen = f.page<PlansScreen>()) && screen->plansView()->face() == ui::AsyncView::Face(face));
        // The text may stand on a button or on a label, so both are searched; a label counts just
        // when it is visible.
        QVERIFY(buttonReading(*screen, text) || std::ranges::any_of(screen->findChildren<QLabel *>(), [&](QLabel *l) {
                    return l->isVisible() && l->text() == text;
                }));
        // Refreshing reads the plans again.
        f.server.setRoute("GET", kPlansPath, ScriptedResponse::json(200, plansJson(2)));
        screen->refreshAction()->trigger();
        QTRY_COMPARE(screen->plansView()->face(), ui::AsyncView::Face::Data);
        // One request from opening the page and one from the refresh.
        QCOMPARE(f.server.requestsTo(kPlansPath).size(), 2);
    }

    // Back with a plan chosen returns to the catalogue; without, it leaves when there is
    // somewhere to go.
    void backClearsTheChoiceFirst_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<bool>("chosen");
        // Four ways, pushed or not, chosen or not: 16 rows, so each way back must follow the same
        // rule.
        for (const QString way : {"arrow", "escape", "alt-left", "router"}) {
            for (const bool pushed : {true, false}) {
                for (const bool chosen : {true, false}) {
                    QTest::addRow("%s, %s, %s", qPrintable(way), pushed ? "pushed" : "first page",
                                  chosen ? "a plan chosen" : "no plan")
                        << way << pushed << chosen;
                }
            }
        }
    }

    void backClearsTheChoiceFirst()
    {
        QFETCH(QString, way);
        QFETCH(bool, pushed);
        QFETCH(bool, chosen);
        ScreenFixture f;
        PlansScreen *screen = open(f, plansJson(3), pushed);
        QVERIFY(screen);
        if (chosen) {
            // Choosing a plan changes the title and swaps the two views, but opens no new page:
            // the router still has the same one on top.
            screen->grid()->cards().at(0)->subscribeButton()->click();
            QCOMPARE(screen->title(), QStringLiteral("Paiement"));
            QVERIFY(screen->paymentView()->isVisible());
            QVERIFY(!screen->catalogue()->isVisible());
        }
        auto *arrow = screen->findChild<BackButton *>();
        // The arrow shows when back has something to do: a page below to return to, or a choice to
        // clear.
        QCOMPARE(arrow->isVisible(), pushed || chosen);
        if (way == u"arrow") {
            if (arrow->isVisible())
                QTest::mouseClick(arrow, Qt::LeftButton);
        } else if (way == u"router") {
            f.router->back();
        } else {
            // The key is sent to the widget that has the focus, so the focus is first put on the
            // page.
            screen->setFocus();
            QTest::keyClick(QApplication::focusWidget(), way == u"escape" ? Qt::Key_Escape : Qt::Key_Left,
                            way == u"escape" ? Qt::NoModifier : Qt::AltModifier);
        }
        // The page stays in three of the four cases. Pushed with a plan chosen is one of them: a
        // single back clears the choice, and leaving would take a second one.
        if (chosen || !pushed) {
            // Lets pending events run first, so that a page wrongly being left would be noticed by
            // the checks below.
            QTest::qWait(0);
            QCOMPARE(f.page<PlansScreen>(), screen);
            QCOMPARE(screen->chosenPlan(), std::nullopt);
            QCOMPARE(screen->title(), QStringLiteral("Abonnements"));
            QVERIFY(screen->catalogue()->isVisible());
            // With the choice cleared, just a page below can still justify the arrow.
            QCOMPARE(arrow->isVisible(), pushed);
        } else {
            // Leaving may take a few turns of the event loop. The fixture is asked rather than
            // screen, which may be gone along with its page.
            QTRY_VERIFY(!f.page<PlansScreen>());
        }
    }

    // The Sank Money inputs keep their text across tabs; both buttons only explain; nothing
    // but the plans is asked of the server and nothing is stored.
    void paymentSendsAndStoresNothing()
    {
        ScreenFixture f;
        PlansScreen *screen = open(f, plansJson(3));
        QVERIFY(screen);
        // Taken once the page is open, as are the two spies below, so what the start itself stores
        // does not count.
        const QStringList preferencesBefore = f.preferences->keys();
        AppDatabase &database = *f.container.read(appDatabaseProvider);
        const QSignalSpy cacheWrites(&database, &AppDatabase::cachedEntitiesChanged);
        const QSignalSpy outboxWrites(&database, &AppDatabase::outboxChanged);
        // The third plan costs (3 - 1) * 2500 = 5000, the amount expected below in the code to
        // dial.
        screen->grid()->cards().at(2)->subscribeButton()->click();
        PaymentView *payment = screen->paymentView();
        QVERIFY(payment);
        QCOMPARE(payment->tabs()->count(), 3);
        QCOMPARE(payment->tabs()->tabText(0), QStringLiteral("Sank Money"));
        // Typed before moving through the other two tabs, then read again on return: a tab rebuilt
        // at each switch would come back empty.
        payment->numberField()->setText(QStringLiteral("70 00 00 00"));
        payment->codeField()->setText(QStringLiteral("1234"));
        payment->tabs()->setCurrentIndex(1);
        QCOMPARE(payment->currentTabView()->objectName(), QStringLiteral("orangeMoney"));
        QCOMPARE(labelText(*payment, QStringLiteral("orangeMoneyText")),
                 QStringLiteral("Pour obtenir un code OTP, tapez *144*4*6*5000# puis choisissez «\u00A0Paiement "
                                "marchand\u00A0»."));
        payment->tabs()->setCurrentIndex(2);
        QCOMPARE(payment->currentTabView()->objectName(), QStringLiteral("moovMoney"));
        payment->tabs()->setCurrentIndex(0);
        QCOMPARE(payment->numberField()->text(), QStringLiteral("70 00 00 00"));
        QCOMPARE(payment->codeField()->text(), QStringLiteral("1234"));
        // Both buttons must end in the same explanation, although the fields are filled in.
        for (ui::Button *button : {payment->otpButton(), payment->payButton()}) {
            button->click();
            QTRY_COMPARE(snackText(screen),
                         QStringLiteral("Le paiement en ligne n'est pas encore activé sur cette version."));
        }
        // Gives a request or a write started by the clicks a chance to happen before the records
        // are read.
        QTest::qWait(0);
        QStringList lines;
        for (const RecordedRequest &request : f.server.requests())
            lines.append(QString::fromLatin1(request.method) + u' ' + request.path);
        // The whole log is compared, so a payment call, or a second reading of the plans, would
        // add a line and fail.
        QCOMPARE(lines, QStringList{"GET /api/plans"});
        QCOMPARE(f.preferences->keys(), preferencesBefore);
        QCOMPARE(cacheWrites.size(), 0);
        QCOMPARE(outboxWrites.size(), 0);
        // The spy shows that the outbox did not change during the test; this query shows that no
        // operation is waiting in it either.
        QVERIFY(awaitTask(database.pendingOps()).isEmpty());
    }

    void sentenceShowsNameAndPriceAsTyped_data()
    {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("orange");
        // The name must appear literally, so it has to be escaped in the rich text. The price
        // 999.5 rounds to 1000 in both places, grouped in the sentence but without a separator in
        // the code to dial.
        QTest::newRow("markup in the name") << QByteArray(R"({"id": 1, "nom": "<i>Club</i> & co", "prix": 999.5})")
                                            << "<i>Club</i> & co" << QStringLiteral("1\u202F000 F CFA") << "1000";
        // The sentence gives the amount even for a free plan, where the card says "Gratuit".
        QTest::newRow("free") << QByteArray(R"({"id": 1, "nom": "Découverte", "prix": 0})") << "Découverte"
                              << "0 F CFA"
                              << "0";
        // Halves round away from zero, so -2.5 gives -3; rounding halves upwards would give -2.
        QTest::newRow("half below zero") << QByteArray(R"({"id": 1, "nom": "A", "prix": -2.5})") << "A"
                                         << "-3 F CFA"
                                         << "-3";
    }

    void sentenceShowsNameAndPriceAsTyped()
    {
        QFETCH(QByteArray, plan);
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, orange);
        ScreenFixture f;
        PlansScreen *screen = open(f, "[" + plan + "]");
        QVERIFY(screen);
        screen->grid()->cards().at(0)->subscribeButton()->click();
        PaymentView *payment = screen->paymentView();
        // The narrow spaces of the expected price are made plain just as plainText() does for the
        // sentence, so this comparison checks the words and not the kind of space.
        QCOMPARE(plainText(payment->sentence()->text()),
                 QStringLiteral("Vous avez choisi le plan de l'abonnement ") + name +
                     QStringLiteral(" pour un prix de ") + QString(price).replace(QChar(0x202F), u' ') +
                     QStringLiteral(". Veuillez procéder aux étapes suivantes pour effectuer le paiement et ainsi "
                                    "valider cet abonnement."));
        // Looked for in the raw text, since plainText() has dropped the tags.
        QVERIFY(payment->sentence()->text().contains(QStringLiteral("<b>")));
        // The # right after the amount rules out decimals or further digits: 999.5 must give
        // *144*4*6*1000#.
        QVERIFY(labelText(*payment, QStringLiteral("orangeMoneyText"))
                    .contains(QStringLiteral("*144*4*6*") + orange + u'#'));
    }

    // No line of the payment texts breaks inside an amount or between guillemets and the
    // words they quote: those spaces are no-break ones, also once the sentence is laid out as
    // rich text.
    void paymentTextsKeepAmountsAndQuotesWhole()
    {
        ScreenFixture f;
        PlansScreen *screen = open(f, R"([{"id": 1, "nom": "Club", "prix": 1234567}])");
        QVERIFY(screen);
        screen->grid()->cards().at(0)->subscribeButton()->click();
        PaymentView *payment = screen->paymentView();
        QVERIFY(payment);
        const QString nbsp(QChar(0x00A0));
        QTextDocument sentence;
        sentence.setHtml(payment->sentence()->text());
        // The text of a block keeps its no-break spaces, whereas toPlainText() would turn them
        // into ordinary ones and hide what is tested here.
        const QString laidOut = sentence.firstBlock().text();
        // The spaces before F and CFA must hold too, so the whole amount is five pieces joined by
        // U+00A0. The card's label differs: it groups with U+202F.
        const QString price = QStringList{"1", "234", "567", "F", "CFA"}.join(nbsp);
        QVERIFY2(laidOut.contains(price), qPrintable(laidOut));
        for (const char *name : {"sankMoneyIntro", "orangeMoneyText"}) {
            const QString text = labelText(*payment, QString::fromLatin1(name));
            // Requires at least one quotation with no-break spaces inside it, the closing
            // guillemet being followed by the full stop.
            QVERIFY2(text.contains(QStringLiteral("«") + nbsp) && text.contains(nbsp + QStringLiteral("».")),
                     qPrintable(text));
            // Then rules out an ordinary space inside any guillemet of the same text, which the
            // check above would let through if another quotation were right.
            QVERIFY2(!text.contains(QStringLiteral("« ")) && !text.contains(QStringLiteral(" »")), qPrintable(text));
        }
    }
};

KELZA_TEST_MAIN(TestPlansScreen)
#include "tst_plans_screen.moc"
