/*
 * Plays a manager's work from the activities list: planning an activity through the form and
 * changing its status from its card, first with the server reachable and then without it. Each
 * scenario builds its own session, so neither depends on what the other did. Results are read from
 * the server's store and from the card's buttons, and the offline scenario also looks into the
 * client's database for the queued operation and the cached copy. The statuses met here are 0 for
 * planned, 1 for started and 3 for finished.
 */
#include "client_session.h"
#include "shown_screen.h"

#include "core/sync/sync_service.h"
#include "features/activities/application/activities_providers.h"
#include "features/activities/presentation/screens/activities_list_screen.h"
#include "features/activities/presentation/screens/create_activity_screen.h"
#include "features/activities/presentation/widgets/activity_status_actions.h"
#include "features/teams/application/teams_providers.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/record_list.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/multi_line_field.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Chosen in the form's title list and then used to find the new activity on the server, so it must
// be a title the form offers and one that no other stored activity has.
const QString kTitle = QStringLiteral("Analyse vidéo et tactique");

// The result is a copy taken at the time of the call. serverStatus() reads the store again and is
// the one to poll for changes.
std::optional<QJsonObject> serverActivity(ClientSession &session, const std::function<bool(const QJsonObject &)> &match)
{
    return session.server().store().findFirst(QStringLiteral("activities"), match);
}

// Gives -1 for an unknown activity, which no expected status equals. A record without a status
// reads as 0.
int serverStatus(ClientSession &session, qint64 id)
{
    const auto activity = session.server().store().find(QStringLiteral("activities"), id);
    return activity ? activity->value(QStringLiteral("statut")).toInt() : -1;
}

// The labels of the status buttons on the activity's card in the first tab; empty when the
// card has none (or is not shown).
QStringList buttonsOf(ActivitiesListScreen *list, qint64 id)
{
    QWidget *card = list->allList()->cards()->cardOf(id);
    const auto *actions = card ? card->findChild<ActivityStatusActions *>() : nullptr;
    QStringList labels;
    // The buttons' order is kept, so comparisons with an expected list check the order as well as
    // the labels.
    for (const ui::Button *button : actions ? actions->buttons() : QList<ui::Button *>())
        labels.append(button->text());
    return labels;
}

// The card and its actions must exist, since nothing is checked here: callers first wait until
// buttonsOf() reports the label. A label that matches no button clicks nothing, and the caller's
// next wait then times out.
void press(ActivitiesListScreen *list, qint64 id, const QString &label)
{
    const auto *actions = list->allList()->cards()->cardOf(id)->findChild<ActivityStatusActions *>();
    for (ui::Button *button : actions->buttons()) {
        if (button->text() == label)
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

// The activities page of the signed-in demo manager, its first list loaded.
ActivitiesListScreen *openList(ClientSession &session)
{
    // A failed sign-in and a list that does not load in time both end in null, so callers have one
    // result to verify.
    if (!session.signIn(managerEmail, managerPassword))
        return nullptr;
    QWidget &root = session.showRoot();
    Navigation(session.container()).go(QStringLiteral("/activities"));
    ActivitiesListScreen *list = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Qualified because the local variable shown hides the function template of the same
            // name, even within its own initialiser.
            list = e2e::shown<ActivitiesListScreen>(&root);
            return list && list->allList()->face() == ui::ListTemplate::Face::Data;
        },
        networkTimeout);
    return shown ? list : nullptr;
}

} // namespace

class TestActivityPlanning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // A manager plans an activity for a team from the list, then starts and finishes it from
    // its card.
    void managerPlansStartsAndFinishes()
    {
        ClientSession session({teamsSyncResource, activitiesSyncResource});
        ActivitiesListScreen *list = openList(session);
        QVERIFY(list);
        QWidget &root = session.showRoot();
        QTRY_VERIFY(list->createButton()->isVisible());

        QTest::mouseClick(list->createButton(), Qt::LeftButton);
        CreateActivityScreen *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<CreateActivityScreen>(&root)) != nullptr, networkTimeout);
        // Entry 0 is passed over and entry 1 is read next, so at least two entries must have
        // arrived.
        QTRY_VERIFY_WITH_TIMEOUT(form->teamChoice()->count() > 1, networkTimeout);
        // The item's data is the team id, which is also what setCurrentValue() takes and what the
        // server is expected to store.
        const qint64 teamId = form->teamChoice()->comboBox()->itemData(1).toLongLong();
        form->titleChoice()->setCurrentValue(kTitle);
        form->descriptionField()->setText(QStringLiteral("Revoir les phases arrêtées du dernier match."));
        form->placeField()->setText(QStringLiteral("Club house"));
        form->teamChoice()->setCurrentValue(teamId);
        // Counted from today, so the planned date lies ahead whenever the test runs.
        form->setDate(QDate::currentDate().addDays(2));
        form->setTime(QTime(18, 30));
        form->termsBox()->setChecked(true);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);

        // The form leaving the screen marks the end of the submission; the store is then read
        // once, without polling.
        QTRY_VERIFY_WITH_TIMEOUT(shown<CreateActivityScreen>(&root) == nullptr, networkTimeout);
        const auto planned = serverActivity(session, [](const QJsonObject &activity) {
            return activity.value(QStringLiteral("titre")).toString() == kTitle;
        });
        QVERIFY(planned);
        const qint64 id = planned->value(QStringLiteral("id")).toInteger();
        QCOMPARE(planned->value(QStringLiteral("statut")).toInt(), 0);
        QCOMPARE(planned->value(QStringLiteral("id_equipe")).toInteger(), teamId);
        QCOMPARE(planned->value(QStringLiteral("heure")).toString(), QStringLiteral("18:30"));

        // Only the team's activities, so that its card is on screen.
        list = shown<ActivitiesListScreen>(&root);
        // Looked up again instead of trusting the pointer taken before the form was opened.
        QVERIFY(list);
        list->teamChoice()->setCurrentValue(teamId);
        QTRY_COMPARE_WITH_TIMEOUT(buttonsOf(list, id), (QStringList{"Commencer", "Annuler"}), networkTimeout);

        press(list, id, QStringLiteral("Commencer"));
        QTRY_COMPARE_WITH_TIMEOUT(serverStatus(session, id), 1, networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(buttonsOf(list, id), QStringList{"Terminer"}, networkTimeout);

        press(list, id, QStringLiteral("Terminer"));
        // Finishing takes the status from 1 straight to 3, without a stop at 2.
        QTRY_COMPARE_WITH_TIMEOUT(serverStatus(session, id), 3, networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(buttonsOf(list, id), QStringList(), networkTimeout);
        // An empty label list could also mean that the card is gone, so its presence is checked
        // separately.
        QVERIFY(list->allList()->cards()->cardOf(id));
    }

    // Offline, starting an activity is queued without a word; once the server is back, the
    // sync replays the change once.
    void offlineStatusChangeIsReplayedOnce()
    {
        ClientSession session({teamsSyncResource, activitiesSyncResource});
        ActivitiesListScreen *list = openList(session);
        QVERIFY(list);
        const auto training = serverActivity(session, [](const QJsonObject &activity) {
            return activity.value(QStringLiteral("titre")).toString() == QStringLiteral("Entraînement tactique");
        });
        QVERIFY(training);
        const qint64 id = training->value(QStringLiteral("id")).toInteger();
        // Only the planned state offers the two buttons awaited below, and the later change to 1
        // needs a start from 0.
        QCOMPARE(training->value(QStringLiteral("statut")).toInt(), 0);
        list->teamChoice()->setCurrentValue(training->value(QStringLiteral("id_equipe")).toInteger());
        QTRY_COMPARE_WITH_TIMEOUT(buttonsOf(list, id), (QStringList{"Commencer", "Annuler"}), networkTimeout);
        // A sync still running could be cut off by the switch to offline or mix its own work with
        // the queue examined below.
        QTRY_VERIFY_WITH_TIMEOUT(!session.container().read(syncServiceProvider)->isRunning(), networkTimeout);

        // Two things change: the server stops answering, and the client is told that it has no
        // connection. Both are undone further down.
        session.server().goOffline();
        session.reachability().report({ConnectionKind::None});
        press(list, id, QStringLiteral("Commencer"));
        QList<PendingOperation> queued;
        // The queue is read anew at each poll and must hold exactly one operation; the last
        // reading stays in queued for the checks that follow.
        QTRY_VERIFY_WITH_TIMEOUT((queued = QCoro::waitFor(session.database().pendingOps())).size() == 1,
                                 networkTimeout);
        QCOMPARE(queued.first().method, QStringLiteral("PUT"));
        QCOMPARE(queued.first().endpoint, QStringLiteral("/activities/%1").arg(id));
        // Still 0 on the server, so the click has had only local effects so far.
        QCOMPARE(serverStatus(session, id), 0);
        // The cached copy keeps its title and organiser and takes the new status.
        const std::optional<CachedEntity> cached =
            QCoro::waitFor(session.database().findOne(QStringLiteral("activity"), QString::number(id)));
        QVERIFY(cached);
        const QJsonObject copy = QJsonDocument::fromJson(cached->data).object();
        // The cache already says 1 while the server says 0: the client shows the change before it
        // is sent.
        QCOMPARE(copy.value(QStringLiteral("statut")).toInt(), 1);
        QCOMPARE(copy.value(QStringLiteral("titre")).toString(), QStringLiteral("Entraînement tactique"));
        QCOMPARE(copy.value(QStringLiteral("id_utilisateur")).toInteger(),
                 training->value(QStringLiteral("id_utilisateur")).toInteger());

        // The server comes back before the connection is reported, so a replay started by that
        // report finds it answering. The test does not ask for a sync itself.
        QVERIFY(session.server().goOnline());
        session.reachability().report({ConnectionKind::Ethernet});
        QTRY_COMPARE_WITH_TIMEOUT(serverStatus(session, id), 1, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(QCoro::waitFor(session.database().pendingOps()).isEmpty(), networkTimeout);
        // Counting only after the sync has stopped gives a second replay the chance to appear in
        // the log.
        QTRY_VERIFY_WITH_TIMEOUT(!session.container().read(syncServiceProvider)->isRunning(), networkTimeout);
        // Sending the same PUT twice would still leave the status at 1 and the queue empty, so
        // only the request count can show that the change was replayed once.
        QCOMPARE(session.server().requestLog().count(QStringLiteral("PUT /activities/%1").arg(id)), 1);
    }
};

// As the class with Q_OBJECT lives in this source file, its .moc file must be included after it.
KELZA_TEST_MAIN(TestActivityPlanning)
#include "tst_activity_planning.moc"
