/*
 * Takes one signed-in client through a failed sync run and its retry. A team created with no
 * connection waits in the pending operations; when the connection returns, the run it starts ends
 * in error because the server is still stopped, and the retry then delivers the write. The
 * client's reachability and the server's own state are switched separately, which is what makes
 * that failing run possible. Time for the retry comes from the session's sleeper, so the test
 * decides when the wait is over.
 */
#include "client_session.h"
#include "club_teams_repository.h"

#include "core/sync/sync_providers.h"
#include "core/sync/sync_retry_schedule.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sync_banner.h"

#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString newTeamName = QStringLiteral("Stade d'Abidjan — cadets");

qsizetype serverTeamsNamed(ClientSession &session, const QString &name)
{
    // Counts instead of stopping at the first match, so that a write delivered twice would give 2
    // and fail the comparison with 1.
    qsizetype count = 0;
    for (const QJsonObject &team : session.server().store().all(QStringLiteral("teams")))
        count += team.value(QStringLiteral("nom")).toString() == name ? 1 : 0;
    return count;
}

} // namespace

class TestSyncRetry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The network comes back before the server does: the run it starts fails, and the
    // write queued meanwhile reaches the server later with no action of the user.
    void writeQueuedWhileTheServerIsStoppedArrivesWhenItIsBack()
    {
        ClientSession session;
        ClubTeamsRepository teams(session.database(), session.api());
        auto sync = session.container().read(syncServiceProvider);
        sync->registerResource(ClubTeamsRepository::syncResource());
        QVERIFY(session.signIn());
        SyncBanner *banner = session.shownShell()->banner();
        // The run started by signing in has to end first, or its statuses could be taken for those
        // of the runs below.
        QTRY_VERIFY_WITH_TIMEOUT(session.endedSyncRuns() == 1, networkTimeout);

        session.server().goOffline();
        session.reachability().switchTo({ConnectionKind::None});
        QTRY_COMPARE_WITH_TIMEOUT(banner->status(), SyncStatus::offline, networkTimeout);
        QCOMPARE(QCoro::waitFor(teams.create(newTeamName)).name, newTeamName);
        QCOMPARE(QCoro::waitFor(session.database().pendingOps()).size(), 1);

        session.reachability().switchTo({ConnectionKind::Ethernet});
        QTRY_COMPARE_WITH_TIMEOUT(session.syncStatuses().last(), SyncStatus::error, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!sync->isRunning(), networkTimeout);
        QCOMPARE(banner->text(), QStringLiteral("Erreur de synchronisation."));

        // The server is back; nothing is sent until the retry's wait is over.
        QVERIFY(session.server().goOnline());
        // Real time for the event loop to send a premature request; without it the count of 0
        // would prove nothing.
        QTest::qWait(50);
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /teams")), 0);
        session.retrySleeper().advance(SyncRetrySchedule::firstDelay);

        QTRY_COMPARE_WITH_TIMEOUT(serverTeamsNamed(session, newTeamName), 1, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!sync->isRunning(), networkTimeout);
        QCOMPARE(session.syncStatuses().last(), SyncStatus::idle);
        QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), networkTimeout);
        QVERIFY(QCoro::waitFor(session.database().pendingOps()).isEmpty());
        // The log still counted 0 after the failed run, so 1 here means that the retry sent the
        // write exactly once.
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /teams")), 1);
    }
};

QTEST_MAIN(TestSyncRetry)
#include "tst_sync_retry.moc"
