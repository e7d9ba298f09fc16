/*
 * Drives the activity page of the client against the test server held by the same ClientSession,
 * and follows clicks both in the server's store and in the widgets. The helpers look up widgets
 * and records afresh at every call, so they can be polled inside the QTRY macros while the client
 * catches up with the server. The single scenario is one chain: the manager prepares the activity
 * and logs out, then the participant signs in on the same session and continues from the state
 * left in the store. Its steps cannot be reordered freely.
 */
#include "client_session.h"
#include "shown_screen.h"

#include "auth_api.h"
#include "features/activities/presentation/detail/activity_attendance_tab.h"
#include "features/activities/presentation/detail/activity_detail_screen.h"
#include "features/activities/presentation/detail/activity_info_tab.h"
#include "features/activities/presentation/detail/activity_tasks_tab.h"
#include "features/auth/application/auth_providers.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/record_list.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Written into the server's store for the participant and typed again at their sign-in, so both
// uses must share this constant.
const QString kPlayerPassword = QStringLiteral("Joueur-2026");
// Serves both as the text typed into the task form and as the key by which choreTask() finds the
// result, so no other task in the store may carry the same wording.
const QString kChore = QStringLiteral("Préparer les gourdes");

// A missing or non-numeric field reads as 0, so a result of 0 does not by itself prove that the
// field exists.
qint64 intOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toInteger();
}

// Takes the first activity whose title matches exactly, and is empty when there is none, so
// callers verify the result before dereferencing it. The object is a snapshot: later changes on
// the server need a new lookup.
std::optional<QJsonObject> activityTitled(ClientSession &session, const QString &title)
{
    return session.server().store().findFirst(QStringLiteral("activities"), [&title](const QJsonObject &activity) {
        return activity.value(QStringLiteral("titre")).toString() == title;
    });
}

// The server's task of the activity with the chore's wording.
std::optional<QJsonObject> choreTask(ClientSession &session)
{
    return session.server().store().findFirst(QStringLiteral("activity_tasks"), [](const QJsonObject &task) {
        return task.value(QStringLiteral("tache")).toString() == kChore;
    });
}

// The activity's page, opened through the router, once it shows the activity.
ActivityDetailScreen *openPage(ClientSession &session, qint64 id)
{
    QWidget &root = session.showRoot();
    // Going to the list first gives the detail page the same starting point each time, even when
    // another activity's page is open.
    Navigation(session.container()).go(QStringLiteral("/activities"));
    Navigation(session.container()).open(QStringLiteral("/activities/%1").arg(id));
    ActivityDetailScreen *page = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The e2e:: prefix is needed because the local variable being initialised is also
            // called shown and hides the function template.
            page = e2e::shown<ActivityDetailScreen>(&root);
            return page && page->view()->face() == ui::AsyncView::Face::Data;
        },
        networkTimeout);
    // After a timeout page may already point to a screen that has no data yet, so the outcome of
    // the wait decides, not the pointer.
    return shown ? page : nullptr;
}

// The template argument must be the class behind the given tab, otherwise the cast yields null.
// The enum value also serves as the tab bar's index, so the two orders must agree.
template<typename Tab>
Tab *showTab(ActivityDetailScreen *page, ActivityDetailScreen::Tab tab)
{
    page->tabBar()->setCurrentIndex(tab);
    return qobject_cast<Tab *>(page->tabView(tab));
}

// Accepts a null root and then returns null, which lets callers pass the result of taskCard()
// without checking it. Visibility is judged relative to root, so a button hidden inside it is
// skipped even if its text matches. The text must match exactly, including case.
QAbstractButton *buttonIn(QWidget *root, const QString &text)
{
    for (QAbstractButton *button : root ? root->findChildren<QAbstractButton *>() : QList<QAbstractButton *>())
        if (button->isVisibleTo(root) && button->text() == text)
            return button;
    return nullptr;
}

// Null while the tab or the card does not exist. Callers ask again at each step instead of keeping
// the pointer across a change.
QWidget *taskCard(ActivityDetailScreen *page, qint64 taskId)
{
    auto *tab = qobject_cast<ActivityTasksTab *>(page->tabView(ActivityDetailScreen::tasks));
    return tab ? tab->list()->cards()->cardOf(taskId) : nullptr;
}

// Returns the first check box found in the user's card, so it relies on the presence box being the
// first one there.
ui::CheckBox *presenceBox(ActivityDetailScreen *page, qint64 userId)
{
    auto *tab = qobject_cast<ActivityAttendanceTab *>(page->tabView(ActivityDetailScreen::attendance));
    QWidget *card = tab ? tab->list()->cards()->cardOf(userId) : nullptr;
    return card ? card->findChild<ui::CheckBox *>() : nullptr;
}

// Empty when the attendance tab is not available. The label is only compared with an earlier
// reading, so the test does not depend on its wording.
QString presentBadge(ActivityDetailScreen *page)
{
    auto *tab = qobject_cast<ActivityAttendanceTab *>(page->tabView(ActivityDetailScreen::attendance));
    return tab ? tab->countBadge()->label() : QString();
}

// Reads the status from the participant's pivot object. The result is -1 when the activity is
// unknown, the user is not in it or the status is not an integer, which keeps these cases apart
// from a stored 0.
int serverPresence(ClientSession &session, qint64 activityId, qint64 userId)
{
    const auto activity = session.server().store().find(QStringLiteral("activities"), activityId);
    for (const QJsonValue &value : activity ? activity->value(QStringLiteral("participants")).toArray() : QJsonArray())
        if (intOf(value.toObject(), "id") == userId)
            return value.toObject().value(QStringLiteral("pivot")).toObject().value(QStringLiteral("statut")).toInt(-1);
    return -1;
}

// Being in the participants array is enough, whatever the attendance status. An unknown activity
// also gives false, so a negative check needs an id that is known to exist.
bool isParticipant(ClientSession &session, qint64 activityId, qint64 userId)
{
    const auto activity = session.server().store().find(QStringLiteral("activities"), activityId);
    for (const QJsonValue &value : activity ? activity->value(QStringLiteral("participants")).toArray() : QJsonArray())
        if (intOf(value.toObject(), "id") == userId)
            return true;
    return false;
}

// Searches the info tab alone, so a button with the same text elsewhere on the page does not
// count.
QAbstractButton *infoButton(ActivityDetailScreen *page, const QString &text)
{
    return buttonIn(page->tabView(ActivityDetailScreen::info), text);
}

} // namespace

class TestActivityPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot by its name, once, before the first test function.
    void initTestCase() { test::prepareTestEnvironment(); }

    // The organiser hands a task to a participant and ticks another's attendance; the
    // participant takes and completes the task and ticks their own attendance; then joins and
    // leaves an activity they were not invited to.
    void organiserAndParticipantShareTheActivity()
    {
        ClientSession session;
        QVERIFY(session.signIn(managerEmail, managerPassword));
        const auto tournament = activityTitled(session, QStringLiteral("Tournoi de sixte"));
        QVERIFY(tournament);
        const qint64 activityId = intOf(*tournament, "id");
        const QJsonArray invited = tournament->value(QStringLiteral("participants")).toArray();
        // Entries 0 and 2 are used below, so at least three participants are needed.
        QVERIFY(invited.size() >= 3);
        const QJsonObject assignee = invited.at(0).toObject();
        const qint64 assigneeId = intOf(assignee, "id");
        const qint64 neighbourId = intOf(invited.at(2).toObject(), "id");
        // Both must start at 0: the later waits for 1 would otherwise succeed without the click
        // having done anything.
        QCOMPARE(serverPresence(session, activityId, assigneeId), 0);
        QCOMPARE(serverPresence(session, activityId, neighbourId), 0);
        const std::optional<QJsonObject> assigneeUser =
            session.server().store().find(QStringLiteral("users"), assigneeId);
        QVERIFY(assigneeUser);
        // Set directly in the store, so that the test knows a password for this participant when
        // it signs in as them later.
        devserver::AuthApi::setPassword(session.server().store(), assigneeId, kPlayerPassword);

        // The organiser adds a task for the first participant.
        ActivityDetailScreen *page = openPage(session, activityId);
        QVERIFY(page);
        auto *tasks = showTab<ActivityTasksTab>(page, ActivityDetailScreen::tasks);
        QVERIFY(tasks && tasks->addButton());
        QTest::mouseClick(tasks->addButton(), Qt::LeftButton);
        ui::ModalDialog *dialog = nullptr;
        // The assignment is repeated at each poll until a modal dialog is active, and the last
        // value stays in dialog for the steps below.
        QTRY_VERIFY_WITH_TIMEOUT((dialog = qobject_cast<ui::ModalDialog *>(QApplication::activeModalWidget())),
                                 networkTimeout);
        auto *choice = dialog->findChild<ui::DropDown *>(QStringLiteral("taskParticipant"));
        // The choice is made by user id, the same value the server is later expected to store in
        // id_utilisateur.
        choice->setCurrentValue(assigneeId);
        dialog->findChild<ui::TextField *>(QStringLiteral("taskDescription"))->setText(kChore);
        QTest::mouseClick(buttonIn(dialog, QStringLiteral("ENREGISTRER LA TÂCHE")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(choreTask(session), networkTimeout);
        const qint64 taskId = intOf(*choreTask(session), "id");
        QCOMPARE(intOf(*choreTask(session), "id_utilisateur"), assigneeId);
        QCOMPARE(intOf(*choreTask(session), "statut"), 0);
        // The server has the task before the page necessarily shows it, so the card gets a wait of
        // its own.
        QTRY_VERIFY_WITH_TIMEOUT(taskCard(page, taskId), networkTimeout);

        // The organiser ticks another participant.
        showTab<ActivityAttendanceTab>(page, ActivityDetailScreen::attendance);
        const QString before = presentBadge(page);
        QTRY_VERIFY_WITH_TIMEOUT(presenceBox(page, neighbourId), networkTimeout);
        // A disabled box would ignore the click, and the failure would only show up as a timeout
        // further on.
        QVERIFY(presenceBox(page, neighbourId)->isEnabled());
        QTest::mouseClick(presenceBox(page, neighbourId), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(serverPresence(session, activityId, neighbourId), 1, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(presentBadge(page) != before, networkTimeout);

        // The participant takes and completes the task, and ticks their own row only.
        QCoro::waitFor(session.container().read(authNotifierProvider.notifier())->logout());
        // The same session is used for the second user, so the client must have reached the login
        // page before the next sign-in.
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/login"), networkTimeout);
        QVERIFY(session.signIn(assigneeUser->value(QStringLiteral("email")).toString(), kPlayerPassword));
        page = openPage(session, activityId);
        QVERIFY(page);
        // The signed-in user is now a participant and not the organiser, so the page's menu must
        // stay hidden.
        QVERIFY(!page->menuButton()->isVisible());
        showTab<ActivityTasksTab>(page, ActivityDetailScreen::tasks);
        // The task's status goes from 0 to 1 with "Piger" and from 1 to 2 with "Effectuer". Each
        // click is checked on the server first, then by the buttons left on the card.
        QTRY_VERIFY_WITH_TIMEOUT(buttonIn(taskCard(page, taskId), QStringLiteral("Piger")), networkTimeout);
        QVERIFY(!buttonIn(taskCard(page, taskId), QStringLiteral("Annuler")));
        QTest::mouseClick(buttonIn(taskCard(page, taskId), QStringLiteral("Piger")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(intOf(*choreTask(session), "statut"), 1, networkTimeout);
        // Both conditions share one wait, so a card caught between its old and new buttons does
        // not pass.
        QTRY_VERIFY_WITH_TIMEOUT(!buttonIn(taskCard(page, taskId), QStringLiteral("Piger")) &&
                                     buttonIn(taskCard(page, taskId), QStringLiteral("Effectuer")),
                                 networkTimeout);
        QTest::mouseClick(buttonIn(taskCard(page, taskId), QStringLiteral("Effectuer")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(intOf(*choreTask(session), "statut"), 2, networkTimeout);
        // The card is tested first because buttonIn() also returns null for a missing card, which
        // would look like a button that has gone.
        QTRY_VERIFY_WITH_TIMEOUT(
            taskCard(page, taskId) && !buttonIn(taskCard(page, taskId), QStringLiteral("Effectuer")), networkTimeout);

        showTab<ActivityAttendanceTab>(page, ActivityDetailScreen::attendance);
        // Waiting for both boxes makes the direct dereferences below valid.
        QTRY_VERIFY_WITH_TIMEOUT(presenceBox(page, assigneeId) && presenceBox(page, neighbourId), networkTimeout);
        QVERIFY(!presenceBox(page, neighbourId)->isEnabled());
        QVERIFY(presenceBox(page, assigneeId)->isEnabled());
        QTest::mouseClick(presenceBox(page, assigneeId), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(serverPresence(session, activityId, assigneeId), 1, networkTimeout);

        // Another activity of the manager, to which the participant was not invited.
        const auto meeting = activityTitled(session, QStringLiteral("Réunion des entraîneurs"));
        QVERIFY(meeting);
        const qint64 meetingId = intOf(*meeting, "id");
        // Establishes the starting state, so that becoming a participant below can be put down to
        // the click.
        QVERIFY(!isParticipant(session, meetingId, assigneeId));
        page = openPage(session, meetingId);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(infoButton(page, QStringLiteral("Participer")), networkTimeout);
        QTest::mouseClick(infoButton(page, QStringLiteral("Participer")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(isParticipant(session, meetingId, assigneeId), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(infoButton(page, QStringLiteral("Se désinscrire")), networkTimeout);
        QTest::mouseClick(infoButton(page, QStringLiteral("Se désinscrire")), Qt::LeftButton);
        // Leaving must remove the user from the server's list and also bring the first button
        // back, which closes the round trip.
        QTRY_VERIFY_WITH_TIMEOUT(!isParticipant(session, meetingId, assigneeId), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(infoButton(page, QStringLiteral("Participer")), networkTimeout);
    }
};

// The class declares Q_OBJECT in a source file, so the generated .moc file has to be included
// here, after the class.
KELZA_TEST_MAIN(TestActivityPage)
#include "tst_activity_page.moc"
