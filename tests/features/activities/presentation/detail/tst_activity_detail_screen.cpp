/*
 * Drives the activity detail page through its widgets and checks what it shows, which requests it
 * sends and when it reads the server again. Tests get the page from open once its data is there,
 * except the one that begins with an error; the helpers then read the information tab. A request
 * count on a path covers its methods together, so a GET, a PUT and the GET that follows make
 * three. Answers arrive through the event loop, so the QTRY macros wait for a result, and plain
 * checks after them rely on that wait.
 */
#include "detail_page.h"

#include "features/activities/activities_routes.h"
#include "features/activities/presentation/detail/activity_detail_screen.h"
#include "features/activities/presentation/detail/activity_info_tab.h"
#include "features/activities/presentation/screens/create_activity_screen.h"
#include "features/activities/presentation/widgets/date_badge_tile.h"
#include "platform/json/json_codec.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/tab_bar.h"
#include "shared/widgets/info_row.h"
#include "shared/widgets/scaled_down_label.h"
#include "shared/widgets/stat_tile.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QAction>
#include <QLabel>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

// Null when the view is null or of another class.
ActivityInfoTab *infoTab(const ActivityDetailScreen *screen)
{
    return qobject_cast<ActivityInfoTab *>(screen->tabView(ActivityDetailScreen::info));
}

// An absent tab or actions area gives an empty list, so a case that expects no action holds with
// or without the area. The labels keep the order in which the buttons are found, and the
// comparison depends on it.
QStringList detailActionLabels(const ActivityDetailScreen *screen)
{
    QStringList labels;
    const ActivityInfoTab *tab = infoTab(screen);
    const auto *actions = tab ? tab->findChild<QWidget *>(QStringLiteral("activityActions")) : nullptr;
    for (const QAbstractButton *button : actions ? shown<QAbstractButton>(*actions) : QList<QAbstractButton *>())
        labels.append(button->text());
    return labels;
}

// The values come as displayed text in the order of the tiles: invited, present, absent, tasks.
QStringList tileValues(const ActivityDetailScreen *screen)
{
    QStringList values;
    const ActivityInfoTab *tab = infoTab(screen);
    for (const StatTile *tile : tab ? tab->tiles() : QList<StatTile *>())
        values.append(tile->valueLabel()->text());
    return values;
}

// The tab must exist. An absent row, or one whose value is not a QLabel, gives an empty text,
// which differs from the "—" of a row shown without a value.
QString rowValue(const ActivityDetailScreen *screen, const QString &row)
{
    const auto *info = infoTab(screen)->findChild<InfoRow *>(row);
    const auto *label = info ? qobject_cast<QLabel *>(info->valueWidget()) : nullptr;
    return label ? label->text() : QString();
}

// Finds the button by the text it has at the time of the call, and gives null when there is no
// tab.
QAbstractButton *actionButton(const ActivityDetailScreen *screen, const QString &text)
{
    const ActivityInfoTab *tab = infoTab(screen);
    return tab ? buttonReading(*tab, text) : nullptr;
}

} // namespace

class TstActivityDetailScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // "Activité" over the error panel; its retry reads the activity again and shows its title.
    void loadingErrorThenRetryShowsTheActivity()
    {
        // open does not fit here: it waits for the data, and this page has to show its error
        // first.
        ScreenFixture f;
        f.signIn(other);
        // The first read receives the 500 and the retry receives the activity.
        f.server.setRouteSequence(
            "GET", kDetail,
            {ScriptedResponse::json(500, R"({"message": "Panne"})"), ScriptedResponse::json(200, detailJson(0))});
        f.server.setRoute("GET", kTasks, ScriptedResponse::json(200, listJson({})));
        f.start(routes(), QStringLiteral("/activities/5"), kHome);
        // The page may not exist right after start. Once found, the same screen object is kept
        // through the retry.
        QTRY_VERIFY(f.page<ActivityDetailScreen>());
        ActivityDetailScreen *screen = f.page<ActivityDetailScreen>();
        QTRY_COMPARE(screen->view()->face(), ui::AsyncView::Face::Error);
        QCOMPARE(screen->title(), QStringLiteral("Activité"));
        QVERIFY(!screen->menuButton()->isVisible());
        QAbstractButton *retry = buttonReading(*screen, QStringLiteral("Réessayer"));
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(screen->view()->face(), ui::AsyncView::Face::Data);
        QCOMPARE(screen->title(), QStringLiteral("Séance vidéo"));
        QCOMPARE(screen->tabBar()->count(), 4);
        QCOMPARE(screen->tabBar()->tabText(2), QStringLiteral("Liste de présences"));
    }

    void actionsByRoleAndStatus_data()
    {
        // Status 0 is to come, 1 in progress, 2 cancelled and 3 finished, as the row names say; 5
        // is a value the client does not know.
        QTest::addColumn<Account>("account");
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("participant");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("menu");
        const QStringList none;
        QTest::newRow("organiser, to come")
            << organiser << 0 << false
            << QStringList{QStringLiteral("Mettre à jour"), QStringLiteral("Commencer"), QStringLiteral("Annuler")}
            << true;
        QTest::newRow("organiser, in progress")
            << organiser << 1 << false << QStringList{QStringLiteral("Terminer")} << true;
        // A cancelled activity leaves the organiser no button, but the menu that holds the
        // deletion stays visible.
        QTest::newRow("organiser, cancelled") << organiser << 2 << false << none << true;
        QTest::newRow("organiser, finished") << organiser << 3 << false << none << true;
        QTest::newRow("organiser, unknown") << organiser << 5 << false << none << true;
        QTest::newRow("other, to come") << other << 0 << false << QStringList{QStringLiteral("Participer")} << false;
        QTest::newRow("participant, in progress")
            << other << 1 << true << QStringList{QStringLiteral("Se désinscrire")} << false;
        QTest::newRow("participant, cancelled") << other << 2 << true << none << false;
        QTest::newRow("other, finished") << other << 3 << false << none << false;
        // An unknown status does not stop others from joining, while the organiser gets no button
        // for the same status.
        QTest::newRow("other, unknown") << other << 5 << false << QStringList{QStringLiteral("Participer")} << false;
        QTest::newRow("signed out") << nobody << 0 << false << QStringList{QStringLiteral("Participer")} << false;
        // The administrator flag brings neither the organiser's buttons nor the menu; being
        // participant 9 is what turns the button into "Se désinscrire".
        QTest::newRow("administrator") << participatingAdministrator << 1 << true
                                       << QStringList{QStringLiteral("Se désinscrire")} << false;
    }

    // The organiser edits, moves and deletes; everybody else (an administrator too) joins or
    // leaves while the activity is neither cancelled nor finished.
    void actionsByRoleAndStatus()
    {
        QFETCH(Account, account);
        QFETCH(int, statut);
        QFETCH(bool, participant);
        QFETCH(QStringList, actions);
        QFETCH(bool, menu);
        ScreenFixture f;
        // Id 9 belongs to both other and participatingAdministrator, so the signed-in user is
        // found in the list.
        const QList<QByteArray> participants =
            participant ? QList<QByteArray>{participantJson(9, QStringLiteral("Koné"))} : QList<QByteArray>{};
        ActivityDetailScreen *screen = open(f, account, detailJson(statut, participants));
        QVERIFY(screen);
        QCOMPARE(detailActionLabels(screen), actions);
        QCOMPARE(screen->menuButton()->isVisible(), menu);
        const auto *status = infoTab(screen)->findChild<QLabel *>(QStringLiteral("activityStatusLabel"));
        QVERIFY(status);
        // The label must exist for each status, but its text is checked for the unknown one alone.
        if (statut == 5)
            QCOMPARE(status->text(), QStringLiteral("Inconnue"));
    }

    void tiles_data()
    {
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<int>("taskStatus");
        QTest::addColumn<QStringList>("values");
        // Numbers 0 to 2 have pivot 1, 3 to 5 have pivot 0 and 6 to 9 have none. That makes 3
        // present and 3 + 4 = 7 absent out of 10.
        QList<QByteArray> ten;
        for (int i = 0; i < 10; ++i)
            ten.append(participantJson(20 + i, QStringLiteral("P%1").arg(i),
                                       i < 3       ? std::optional<int>(1)
                                           : i < 6 ? std::optional<int>(0)
                                                   : std::nullopt));
        // A null instead of a list has to count as nobody: three zeros, while the two tasks are
        // still counted.
        const QByteArray withoutList =
            R"({"id": 5, "id_utilisateur": 7, "titre": "Séance vidéo", "statut": 0, "participants": null})";
        QTest::newRow("ten invited, three present, two tasks")
            << detailJson(0, ten) << 200 << QStringList{"10", "3", "7", "2"};
        QTest::newRow("failed task load") << detailJson(0, ten) << 500 << QStringList{"10", "3", "7", "0"};
        QTest::newRow("no participant list") << withoutList << 200 << QStringList{"0", "0", "0", "2"};
    }

    // Invited, present (pivot 1), absent (the rest, without pivot too) and the loaded tasks; a
    // failed task load counts no task.
    void tiles()
    {
        QFETCH(QByteArray, detail);
        QFETCH(int, taskStatus);
        QFETCH(QStringList, values);
        ScreenFixture f;
        // The two tasks differ in status, and both are counted.
        const ScriptedResponse tasks = taskStatus == 200
            ? ScriptedResponse::json(200, listJson({taskJson(1, 9, 0), taskJson(2, 9, 1)}))
            : ScriptedResponse::json(500, R"({"message": "Panne"})");
        ActivityDetailScreen *screen = open(f, other, detail, tasks);
        QVERIFY(screen);
        // The tasks may arrive after the page shows its data, so the request is awaited first and
        // the tiles are then compared until they match.
        QTRY_VERIFY(!f.server.requestsTo(kTasks).isEmpty());
        QTRY_COMPARE(tileValues(screen), values);
    }

    // Without owner, category, gender or place: no owner row, "—" for the place, no category
    // or gender row, the date badge in the banner. With them, each shows, the team in place
    // of the badge; from 900 px the card and the figures stand side by side.
    void infoRowsShowWhatTheActivityHas()
    {
        {
            // The inner block ends this fixture, with its window and server, before the second one
            // is built.
            ScreenFixture f;
            // The empty braces stand for no task answer, so open serves an empty list. The width
            // of 800 stays under the limit of 900.
            ActivityDetailScreen *screen = open(f, other, detailJson(0, {}, R"("lieu": "")"), {}, 800);
            QVERIFY(screen);
            ActivityInfoTab *tab = infoTab(screen);
            QCOMPARE(rowValue(screen, QStringLiteral("placeRow")), QStringLiteral("—"));
            // The time "17:30:00" is shown without its seconds, and the weekday is worked out from
            // the date.
            QCOMPARE(rowValue(screen, QStringLiteral("dateRow")), QStringLiteral("Le samedi 7 mars 2026 à 17:30"));
            QVERIFY(!tab->findChild<InfoRow *>(QStringLiteral("categoryRow")));
            QVERIFY(!tab->findChild<InfoRow *>(QStringLiteral("genderRow")));
            QVERIFY(!tab->findChild<QWidget *>(QStringLiteral("activityOwner")));
            QVERIFY(!tab->findChild<QWidget *>(QStringLiteral("activityDescription")));
            QVERIFY(tab->findChild<DateBadgeTile *>());
            QVERIFY(!tab->isSideBySide());
        }
        ScreenFixture f;
        // Adjacent literals are joined by the compiler into one run of members. It starts without
        // a comma, because detailJson adds that one.
        const QByteArray extra =
            R"("lieu": "Stade Municipal", "categorie": "U17", "genre": "Masculin", "contenu": "Analyse du match",)"
            R"( "owner": {"id": 7, "nom": "Traoré", "prenoms": "Issa", "avatar": null},)"
            R"( "id_equipe": 3, "team": {"id": 3, "nom": "AS Lagune", "logo": null})";
        ActivityDetailScreen *screen = open(f, other, detailJson(0, {}, extra), {}, 1300);
        QVERIFY(screen);
        ActivityInfoTab *tab = infoTab(screen);
        QCOMPARE(rowValue(screen, QStringLiteral("placeRow")), QStringLiteral("Stade Municipal"));
        QCOMPARE(rowValue(screen, QStringLiteral("categoryRow")), QStringLiteral("U17"));
        QCOMPARE(rowValue(screen, QStringLiteral("genderRow")), QStringLiteral("Masculin"));
        QCOMPARE(tab->findChild<QLabel *>(QStringLiteral("ownerName"))->text(), QStringLiteral("Issa Traoré"));
        QCOMPARE(tab->findChild<QLabel *>(QStringLiteral("bannerTeam"))->text(), QStringLiteral("AS Lagune"));
        QVERIFY(!tab->findChild<DateBadgeTile *>());
        // Awaited, because the arrangement may settle only once the window has been laid out.
        QTRY_VERIFY(tab->isSideBySide());
    }

    // Joining sends its request and reads the activity, its tasks again; a refusal shows its
    // message and reads nothing again.
    void joinReloadsAndARefusalShowsItsMessage()
    {
        ScreenFixture f;
        ActivityDetailScreen *screen = open(f, other, detailJson(0));
        QVERIFY(screen);
        // Waits until the first task read is counted, so that a count of 2 below can only come
        // from a reload.
        QTRY_COMPARE(f.server.requestsTo(kTasks).size(), 1);
        f.server.setRoute("POST", kJoin, ScriptedResponse::empty(204));
        actionButton(screen, QStringLiteral("Participer"))->click();
        // One read as the page opened and one after the join.
        QTRY_COMPARE(f.server.requestsTo(kDetail).size(), 2);
        QTRY_COMPARE(f.server.requestsTo(kTasks).size(), 2);
        QCOMPARE(f.server.requestsTo(kJoin).size(), 1);

        // The same path now refuses. The detail still lists no participant, so the reloaded page
        // offers "Participer" once more.
        f.server.setRoute("POST", kJoin, ScriptedResponse::json(403, R"({"message": "Inscriptions closes."})"));
        // The button is looked up again instead of being kept from before, since the page has
        // reloaded in between.
        QTRY_VERIFY(actionButton(screen, QStringLiteral("Participer")));
        actionButton(screen, QStringLiteral("Participer"))->click();
        QTRY_COMPARE(snackText(screen), QStringLiteral("Inscriptions closes."));
        // Still the two earlier reads: the refusal has caused no third.
        QCOMPARE(f.server.requestsTo(kDetail).size(), 2);
    }

    // A status change sends the status alone; an answer the client cannot read shows the
    // general message rather than ending the program.
    void statusChangeSendsTheStatusAlone()
    {
        ScreenFixture f;
        ActivityDetailScreen *screen = open(f, organiser, detailJson(0));
        QVERIFY(screen);
        // The change is answered with status 1, but the GET route keeps giving 0, so the reloaded
        // page offers "Commencer" again for the second part of the test.
        f.server.setRoute("PUT", kDetail, ScriptedResponse::json(200, detailJson(1)));
        actionButton(screen, QStringLiteral("Commencer"))->click();
        QTRY_COMPARE(f.server.requestsTo(kDetail).size(), 3); // the detail, the change, the detail
        // The same path has also received GET requests, and sentBody picks the PUT among them. As
        // the text is compared whole, one more key in the body would fail.
        QCOMPARE(sentBody(f, "PUT", kDetail), QByteArray(R"({"statut":1})"));

        // The id is a text where a number is expected, so the change ends in an error although the
        // status is 200.
        f.server.setRoute("PUT", kDetail, ScriptedResponse::json(200, R"({"id": "cinq"})"));
        QTRY_VERIFY(actionButton(screen, QStringLiteral("Commencer")));
        actionButton(screen, QStringLiteral("Commencer"))->click();
        QTRY_COMPARE(snackText(screen), QStringLiteral("Une erreur est survenue."));
    }

    // "Mettre à jour" opens the form on the activity; saving reads the page again.
    void editOpensTheFormAndReloadsAfterASave()
    {
        ScreenFixture f;
        ActivityDetailScreen *screen = open(f, organiser, detailJson(0));
        QVERIFY(screen);
        // Fixes the count at one before the form opens, so the 2 below means one reload.
        QTRY_COMPARE(f.server.requestsTo(kDetail).size(), 1);
        actionButton(screen, QStringLiteral("Mettre à jour"))->click();
        QTRY_VERIFY(f.page<CreateActivityScreen>());
        QVERIFY(f.page<CreateActivityScreen>()->isEditing());
        // Closes the form with the result true, which the detail page takes as a save. The form
        // itself is neither filled in nor sent.
        Navigation(f.container).pop(true);
        QTRY_COMPARE(f.server.requestsTo(kDetail).size(), 2);
        QTRY_VERIFY(f.page<ActivityDetailScreen>());
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QVariant>("answer"); // the DELETE's status; 0: dropped (offline)
        QTest::addColumn<QString>("snack");
        // An invalid QVariant means that no DELETE route is set; 0 could not say so, because it
        // already stands for a dropped answer.
        QTest::newRow("cancelled") << false << QVariant() << QString();
        QTest::newRow("deleted") << true << QVariant(204) << QString();
        // No message is expected offline: the page closes just as it does after a 204.
        QTest::newRow("offline") << true << QVariant(0) << QString();
        QTest::newRow("refused") << true << QVariant(403) << QStringLiteral("Action non autorisée.");
    }

    // "Annuler" keeps the page; once confirmed the page closes, also offline (the deletion is
    // queued) and after a refusal, whose message stays in the snack bar.
    void deletion()
    {
        QFETCH(bool, confirm);
        QFETCH(QVariant, answer);
        QFETCH(QString, snack);
        // The page reads the server again as it closes; a dropped answer is never read.
        ScreenFixture f({.waitForAnswers = answer.toInt() != 0});
        ActivityDetailScreen *screen = open(f, organiser, detailJson(0));
        QVERIFY(screen);
        // An invalid variant and 0 both convert to 0, so validity is tested first to tell the
        // cancelled row from the offline one.
        if (answer.isValid())
            f.server.setRoute("DELETE", kDetail,
                              answer.toInt() == 0 ? ScriptedResponse::dropped()
                                  : answer.toInt() == 204
                                  ? ScriptedResponse::empty(204)
                                  : ScriptedResponse::json(answer.toInt(), R"({"message": "Action non autorisée."})"));
        QVERIFY(screen->menuButton()->isVisible());
        // The entry is triggered directly, without opening the menu, whose visibility has just
        // been checked.
        screen->deleteEntry()->trigger();
        QTRY_VERIFY(shownDialog<ui::ModalDialog>());
        auto *dialog = shownDialog<ui::ModalDialog>();
        QVERIFY(dialog->findChildren<QLabel *>().size() >= 2);
        // The search is limited to the dialog, because the page behind it has an "Annuler" button
        // of its own for the activity.
        QAbstractButton *button =
            buttonReading(*dialog, confirm ? QStringLiteral("Confirmer") : QStringLiteral("Annuler"));
        QVERIFY(button);
        button->click();
        if (!confirm) {
            QTRY_VERIFY(!shownDialog<ui::ModalDialog>());
            QVERIFY(f.page<ActivityDetailScreen>());
            QCOMPARE(f.router->location(), QStringLiteral("/activities/5"));
            // The one request is the first read, so neither a DELETE nor a reload was sent.
            QCOMPARE(f.server.requestsTo(kDetail).size(), 1);
            return;
        }
        // Closing leads back to the location that open placed under the page, whether the server
        // deleted, refused or dropped the request.
        QTRY_COMPARE(f.router->location(), kHome);
        QVERIFY(!f.server.requestsTo(kDetail).isEmpty());
        // The detail page has closed by now, so the message is looked for from the window. The
        // rows without a message make no check here.
        if (!snack.isEmpty())
            QTRY_COMPARE(snackText(&f.window), snack);
    }
};

KELZA_TEST_MAIN(TstActivityDetailScreen)
#include "tst_activity_detail_screen.moc"
