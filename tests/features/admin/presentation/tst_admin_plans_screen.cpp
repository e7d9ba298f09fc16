/*
 * Drives the administration list of plans as a user would, with a scripted server giving the
 * answers and keeping the requests. A test signs in, scripts the routes it needs, starts the
 * router on the page, then clicks real buttons and compares the texts on screen with the requests
 * received. Catalogue holds that common start, and the column test does without it by using a bare
 * card view. Answers arrive through the event loop, so a test waits for a visible effect, such as
 * a card or one more list request, before it checks anything that depends on it.
 */
#include "plan_records.h"

#include "core/constants/app_theme.h"
#include "features/admin/admin_routes.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/admin_plan_form_screen.h"
#include "features/admin/presentation/admin_plans_screen.h"
#include "features/admin/presentation/widgets/admin_plan_card.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/status_badge.h"
#include "support/people_widgets_fixture.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kAdminPlans = QStringLiteral("/api/admin/plans");

// Changes and deletions of one plan go to this path, which is not under kAdminPlans. Requests to
// the two paths are therefore counted separately: a PUT never adds to listLoads(), only the
// reading of the list that follows it does.
QString planPath(qint64 id)
{
    return QStringLiteral("/api/plans/%1").arg(id);
}

// The page opened by a signed-in administrator over one list answer. Construction returns without
// waiting for the list, so a test first waits for card() or loaded(). Tests that need another
// route or answer set it on the server afterwards, before the click that uses it.
struct Catalogue
{
    ScreenFixture f;

    explicit Catalogue(const QByteArray &plans = demoPlans(), int width = 1300)
    {
        // The list answer is scripted before start(), because start() opens the page that asks for
        // it.
        f.signIn(administrator);
        f.server.setRoute("GET", kAdminPlans, ScriptedResponse::json(200, plans));
        f.start(adminRoutes(), QStringLiteral("/admin/plans"), {}, width);
    }

    // Null while another page is displayed or before this one is built, so callers test it or wait
    // for it before using it.
    AdminPlansScreen *screen() const { return f.page<AdminPlansScreen>(); }
    // Tells that the first answer has been handled, whatever it was: the empty and error faces
    // count as loaded too. A missing page counts as not loaded, and testing it first keeps list()
    // from being called on null.
    bool loaded() const { return screen() && screen()->list()->face() != ui::ListTemplate::Face::Loading; }

    // Searches the displayed cards afresh at each call and gives null when no card has this id.
    // Calling it again after a reload is safer than keeping a pointer, since the list may have
    // replaced its cards by then.
    AdminPlanCard *card(qint64 id) const
    {
        for (AdminPlanCard *card : shown<AdminPlanCard>(f.window))
            if (card->plan().id == id)
                return card;
        return nullptr;
    }

    // The opening of the page already counts for one or more, so tests note this number once a
    // card is visible and then compare against that number plus one, not against a fixed total.
    qsizetype listLoads() const { return f.server.requestsTo(kAdminPlans).size(); }
};

} // namespace

class TestAdminPlansScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // One column per 380 pixels of content, between 1 and 4, the cards sharing the width
    // left by the 16-pixel gaps.
    void gridColumnsFollowTheWidth_data()
    {
        // The rows sit on both sides of each limit. At 760 pixels two columns share 760 - 16 =
        // 744, so a card is 372 wide; at 1139 the half pixel of 561.5 is dropped. At 1520 three
        // gaps leave 1472, or 368 for each of four cards. Below 380 the count would be 0 without
        // the lower bound, and at 3000 it would be 7 without the upper one.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("cardWidth");
        QTest::newRow("narrower than one step") << 300 << 1 << 300;
        QTest::newRow("just under the first step") << 379 << 1 << 379;
        QTest::newRow("first step") << 380 << 1 << 380;
        QTest::newRow("just under two") << 759 << 1 << 759;
        QTest::newRow("two") << 760 << 2 << 372;
        QTest::newRow("just under three") << 1139 << 2 << 561;
        QTest::newRow("three") << 1140 << 3 << 369;
        QTest::newRow("just under four") << 1519 << 3 << 495;
        QTest::newRow("four") << 1520 << 4 << 368;
        QTest::newRow("far above") << 2000 << 4 << 488;
        QTest::newRow("never five") << 3000 << 4 << 738;
    }

    void gridColumnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, cardWidth);
        QCOMPARE(AdminPlansScreen::columnsFor(width), columns);
        // A card view on its own, given the page's column rule and gap, lets the width be set
        // exactly, with no page margins to subtract. Five keys are one more than the largest
        // column count, so the widest row is full.
        ui::CardView view;
        view.setColumns(&AdminPlansScreen::columnsFor);
        view.setSpacing(AppSpacing::md);
        view.setBuilder([](ui::CardView::Key) { return new QWidget; });
        view.setKeys({1, 2, 3, 4, 5});
        view.resize(width, 400);
        view.show();
        // Cards are built once the view is shown and laid out, so the first one is awaited before
        // its width is read.
        QTRY_VERIFY(view.cardOf(1));
        QCOMPARE(view.columnCount(), columns);
        QTRY_COMPARE(view.cardOf(1)->width(), cardWidth);
    }

    // Badge, price, description and toggle of each plan: active only at status 1.
    void cardsShowEachPlan_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("toggle");
        // The thousands separator expected in prices is U+202F, the narrow no-break space. An
        // ordinary space in its place would fail the comparison although it looks the same.
        QTest::newRow("active") << qint64(2) << "Actif" << u"15\u202F000 F CFA"_qs << "Toutes les équipes d'un club."
                                << "Désactiver";
        QTest::newRow("free, empty description") << qint64(3) << "Actif"
                                                 << "0 F CFA"
                                                 << "Aucune description."
                                                 << "Désactiver";
        QTest::newRow("status 0, no description")
            << qint64(5) << "Inactif" << u"120\u202F000 F CFA"_qs << "Aucune description."
            << "Activer";
        QTest::newRow("status 2, half franc rounded up")
            << qint64(6) << "Inactif" << u"1\u202F000 F CFA"_qs << "Formule de l'ancienne saison."
            << "Activer";
    }

    void cardsShowEachPlan()
    {
        QFETCH(qint64, id);
        QFETCH(QString, badge);
        QFETCH(QString, price);
        QFETCH(QString, description);
        QFETCH(QString, toggle);
        Catalogue page;
        QTRY_VERIFY(page.card(id));
        AdminPlanCard *card = page.card(id);
        // The label and the button go opposite ways: an active plan reads "Actif" and offers
        // "Désactiver", while statuses 0 and 2 both read "Inactif" and offer "Activer".
        QCOMPARE(card->statusBadge()->label(), badge);
        QVERIFY(card->statusBadge()->isSolid());
        QVERIFY(shownTexts(*card).contains(price));
        QCOMPARE(card->descriptionLabel()->text(), description);
        QCOMPARE(card->toggleButton()->text(), toggle);
        QCOMPARE(card->deleteButton()->toolTip(), QStringLiteral("Supprimer"));
    }

    // The toggle sends the other status alone, at once, then reads the list again; the
    // buttons stay enabled while it runs, and nothing is said of a success.
    void toggleSendsTheStatusAlone_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QByteArray>("body");
        // Anything other than 1 is switched to 1: plan 6 has status 2 and must send 1, not 0 and
        // not a value counted up from 2.
        QTest::newRow("deactivate") << qint64(2) << QByteArray(R"({"statut": 0})");
        QTest::newRow("activate status 2") << qint64(6) << QByteArray(R"({"statut": 1})");
    }

    void toggleSendsTheStatusAlone()
    {
        QFETCH(qint64, id);
        QFETCH(QByteArray, body);
        Catalogue page;
        QTRY_VERIFY(page.card(id));
        const qsizetype loads = page.listLoads();
        bool enabledWhileRunning = false;
        // The reply has status 1 in both rows, even when 0 was sent. The test rests on the body
        // sent and on the new reading of the list, not on what the reply says.
        page.f.server.setRoute("PUT", planPath(id), ScriptedResponse::json(200, planRecord(id, "X", "1", 1)));
        // The observer looks at the button at the moment the server receives the PUT, which is the
        // only point where the action is known to be under way. The path test keeps the list
        // request that follows from overwriting the result.
        page.f.server.setRequestObserver([&](const RecordedRequest &request) {
            if (request.path == planPath(id))
                enabledWhileRunning = page.card(id) && page.card(id)->toggleButton()->isEnabled();
        });
        QTest::mouseClick(page.card(id)->toggleButton(), Qt::LeftButton);
        // One more list request means the PUT has been answered, so the checks below can read its
        // body and the flag without waiting again.
        QTRY_COMPARE(page.listLoads(), loads + 1);
        // Comparing parsed values ignores spacing but not content: a name or price sent along with
        // the status would make the objects differ.
        QCOMPARE(page.f.lastBody(planPath(id)), boost::json::parse(body.constData()));
        QVERIFY(enabledWhileRunning);
        QCOMPARE(snackText(page.screen()), QString());
    }

    // A refused toggle or deletion shows the server's message and leaves the list as it was.
    void refusalsShowTheirMessage()
    {
        Catalogue page;
        QTRY_VERIFY(page.card(2));
        const qsizetype loads = page.listLoads();
        page.f.server.setRoute("PUT", planPath(2),
                               ScriptedResponse::json(422, R"({"message": "Le statut doit être un entier."})"));
        QTest::mouseClick(page.card(2)->toggleButton(), Qt::LeftButton);
        // The message is awaited first because it shows that the refusal has been handled.
        // Comparing the list count before that would prove nothing, as a reload might still have
        // been about to start.
        QTRY_COMPARE(snackText(page.screen()), QStringLiteral("Le statut doit être un entier."));
        QCOMPARE(page.listLoads(), loads);
        QCOMPARE(page.card(2)->statusBadge()->label(), QStringLiteral("Actif"));
    }

    // Only "Supprimer" deletes: "Annuler" and closing the dialog otherwise send nothing.
    void deletionAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deletes");
        QTest::newRow("Supprimer") << "Supprimer" << true;
        QTest::newRow("Annuler") << "Annuler" << false;
        QTest::newRow("Escape") << "" << false;
    }

    void deletionAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, deletes);
        Catalogue page;
        QTRY_VERIFY(page.card(5));
        const qsizetype loads = page.listLoads();
        page.f.server.setRoute("DELETE", planPath(5),
                               ScriptedResponse::json(200, R"({"message": "Formule supprimée."})"));
        QTest::mouseClick(page.card(5)->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(shownDialog<ui::ModalDialog>());
        // This pointer serves only while the dialog is open. After the answer the dialog is looked
        // up again instead, since closing may destroy it.
        auto *dialog = shownDialog<ui::ModalDialog>();
        const QStringList texts = shownTexts(*dialog);
        QVERIFY(texts.contains(QStringLiteral("Supprimer ce plan ?")));
        QVERIFY(texts.contains(QStringLiteral("« Ligue » sera définitivement supprimé.")));
        // When there is no button text to look for, the dialog is dismissed from the keyboard.
        if (answer.isEmpty())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(buttonReading(*dialog, answer), Qt::LeftButton);
        QTRY_VERIFY(!shownDialog<ui::ModalDialog>());
        // A deletion ends with a new reading of the list, which can be awaited. A refusal has no
        // such sign, so the pending events are run once to let a request that was wrongly queued
        // go out before the count below.
        if (deletes)
            QTRY_COMPARE(page.listLoads(), loads + 1);
        else
            QTest::qWait(0);
        QCOMPARE(page.f.server.requestsTo(planPath(5)).size(), deletes ? 1 : 0);
        QCOMPARE(snackText(page.screen()), QString());
    }

    // Creation opens the empty form; "Modifier" hands the plan along, so the form is filled
    // without waiting for the list.
    void actionsOpenTheForm()
    {
        Catalogue page;
        QTRY_VERIFY(page.card(6));
        QTest::mouseClick(page.card(6)->editButton(), Qt::LeftButton);
        // The address changes before the form is necessarily built, hence the second wait, for the
        // page itself.
        QTRY_COMPARE(page.f.router->location(), QStringLiteral("/admin/plans/6/edit"));
        QTRY_VERIFY(page.f.page<AdminPlanFormScreen>());
        AdminPlanFormScreen *form = page.f.page<AdminPlanFormScreen>();
        // Checked once, without waiting: a form that first had to fetch the plan would still be
        // empty here.
        QVERIFY(form->isFilled());
        QCOMPARE(form->editedPlan()->nom, QStringLiteral("Saison 2025"));
        // The list must be back on screen before its creation button can be clicked, and screen()
        // is null until then.
        Navigation(page.f.container).pop();
        QTRY_VERIFY(page.screen());
        QTest::mouseClick(page.screen()->createButton(), Qt::LeftButton);
        QTRY_COMPARE(page.f.router->location(), QStringLiteral("/admin/plans/new"));
        QTRY_VERIFY(page.f.page<AdminPlanFormScreen>());
        QVERIFY(!page.f.page<AdminPlanFormScreen>()->isEdit());
    }

    void emptyListSaysSo()
    {
        Catalogue page(planList({}));
        // There is no card to wait for here, so the end of loading is awaited instead; the next
        // line then tells an empty list from a failed one.
        QTRY_VERIFY(page.loaded());
        QCOMPARE(page.screen()->list()->face(), ui::ListTemplate::Face::Empty);
        const QStringList texts = shownTexts(*page.screen());
        QVERIFY(texts.contains(QStringLiteral("Aucun plan pour le moment")));
        QVERIFY(texts.contains(QStringLiteral("Créez votre premier plan d'abonnement.")));
    }

    void failedListOffersARetry()
    {
        // Catalogue scripts a single successful answer, so the fixture is set up by hand with two
        // in sequence: the first request fails, and the one sent by "Réessayer" succeeds.
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRouteSequence("GET", kAdminPlans,
                                  {ScriptedResponse::json(500, R"({"message": "Panne du serveur."})"),
                                   ScriptedResponse::json(200, demoPlans())});
        f.start(adminRoutes(), QStringLiteral("/admin/plans"));
        QTRY_VERIFY(f.page<AdminPlansScreen>());
        AdminPlansScreen *screen = f.page<AdminPlansScreen>();
        QTRY_COMPARE(screen->list()->face(), ui::ListTemplate::Face::Error);
        QVERIFY(shownTexts(*screen).contains(QStringLiteral("Panne du serveur.")));
        QTest::mouseClick(buttonReading(*screen, QStringLiteral("Réessayer")), Qt::LeftButton);
        QTRY_COMPARE(shown<AdminPlanCard>(*screen).size(), 4);
    }

    // A refresh keeps the cards on screen until the new list is there.
    void refreshKeepsTheCards()
    {
        Catalogue page;
        QTRY_VERIFY(page.card(2));
        // Starts at -1 so that a refresh that sent no request is not mistaken for one that found
        // no card.
        int cardsDuringRefresh = -1;
        page.f.server.setRequestObserver([&](const RecordedRequest &request) {
            if (request.path == kAdminPlans)
                cardsDuringRefresh = int(shown<AdminPlanCard>(*page.screen()).size());
        });
        // The new answer differs in two ways, one plan instead of four and plan 2 inactive instead
        // of active, so the final checks cannot pass on the old cards.
        page.f.server.setRoute("GET", kAdminPlans,
                               ScriptedResponse::json(200, planList({planRecord(2, "Club", "15000", 0)})));
        page.screen()->refreshAction()->trigger();
        QTRY_COMPARE(shown<AdminPlanCard>(*page.screen()).size(), 1);
        QCOMPARE(cardsDuringRefresh, 4);
        QCOMPARE(page.card(2)->statusBadge()->label(), QStringLiteral("Inactif"));
    }

    void rendersInBothThemes_data() { addThemeWidthRows(); }

    // Every text readable at every width, in both themes.
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        Catalogue page(demoPlans(), width);
        // While the page is missing the count is 0, which keeps the wait going instead of reading
        // through null.
        QTRY_COMPARE(page.screen() ? shown<AdminPlanCard>(*page.screen()).size() : 0, 4);
        QCoreApplication::processEvents();
        const QString scene = QStringLiteral("admin-plans-%1-%2").arg(width).arg(dark ? "dark" : "light");
        const QList<TextContrast> measures = measureTexts(scene, &page.f.window);
        QStringList failures = contrastFailures(measures);
        // Pictures are saved only when this variable names a folder. The window is resized after
        // the measures were taken, so asking for pictures does not change what is checked.
        if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            page.f.window.resize(width, 1100);
            QCoreApplication::processEvents();
            QVERIFY(render(&page.f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
        }
        // The theme is shared by the whole program, and a failing QVERIFY returns from the method
        // at once. The light theme is therefore put back before the two checks below, so that
        // their failure does not leave the dark one to later tests.
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
        // With nothing measured there would be no failure to report either, and the test would
        // pass without having looked at a text.
        QVERIFY(!measures.isEmpty());
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

// The class is declared in a source file and uses Q_OBJECT, so the moc output has to be included
// after it.
KELZA_TEST_MAIN(TestAdminPlansScreen)
#include "tst_admin_plans_screen.moc"
