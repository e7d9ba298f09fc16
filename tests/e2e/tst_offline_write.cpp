/*
 * Checks that a team created without a connection is kept on the client and sent to the server
 * exactly once later. Each test signs in with the teams pulled, stops the server, reports the
 * network gone and creates a team through a repository built on the session's own database and
 * API. The tests then differ in what returns first, the server or the network, which decides
 * whether the next sync succeeds or fails. Results are read from the server's store and request
 * log, the client's pending operations and the shell's banner.
 */
#include "client_session.h"
#include "club_teams_repository.h"

#include "core/sync/sync_providers.h"
#include "core/sync/sync_retry_schedule.h"
#include "core/sync/sync_service.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sync_banner.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Compared with startsWith, so the banner may show more text after this sentence.
const QString offlineBanner = QStringLiteral("Mode hors-ligne : les modifications seront synchronisées plus tard.");
const QString newTeamNameInOfflineWrite = QStringLiteral("ASEC Mimosas — réserve");
const QString lateTeamName = QStringLiteral("Stade d'Abidjan — cadets");

// Returns a count rather than a yes or no, so a write replayed twice shows as 2 and fails the
// comparison with 1. It reads the server's store directly and says nothing about the client's
// cache.
qsizetype serverTeamsNamedInOfflineWrite(ClientSession &session, const QString &name)
{
    qsizetype count = 0;
    for (const QJsonObject &team : session.server().store().all(QStringLiteral("teams")))
        count += team.value(QStringLiteral("nom")).toString() == name ? 1 : 0;
    return count;
}

// Signs the demo administrator in with the teams synced; true once the first sync
// has ended.
bool signInWithTeams(ClientSession &session)
{
    // Registered before signing in, so that the first sync already covers the teams; the tests
    // rely on a filled cache right after this helper.
    session.container().read(syncServiceProvider)->registerResource(ClubTeamsRepository::syncResource());
    // A failed sign-in returns false at once, without spending the timeout on a sync that would
    // not come.
    return session.signIn() && QTest::qWaitFor([&session] { return session.endedSyncRuns() == 1; }, networkTimeout);
}

} // namespace

class TestOfflineWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // Here the server returns before the network is reported, so the sync started by that report
    // can succeed at its first try.
    void writeMadeOfflineIsReplayedOnceWhenTheServerIsBack()
    {
        ClientSession session;
        ClubTeamsRepository teams(session.database(), session.api());
        auto sync = session.container().read(syncServiceProvider);
        QVERIFY(signInWithTeams(session));
        SyncBanner *banner = session.shownShell()->banner();
        // Later cache sizes are compared with this count, so the test does not depend on how many
        // teams the server starts with.
        const qsizetype serverTeams = session.server().store().all(QStringLiteral("teams")).size();
        QCOMPARE(QCoro::waitFor(teams.all()).size(), serverTeams);

        // The server goes away, and with it the network.
        session.server().goOffline();
        // Stopping the server and losing the network are two separate switches in the session;
        // this one puts the client in its offline state.
        session.reachability().report({ConnectionKind::None});
        QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), networkTimeout);
        QVERIFY2(banner->text().startsWith(offlineBanner), qPrintable(banner->text()));

        const ClubTeam optimistic = QCoro::waitFor(teams.create(newTeamNameInOfflineWrite));
        // A negative id marks a row the server has not numbered yet.
        QVERIFY(optimistic.id < 0);
        QCOMPARE(optimistic.name, newTeamNameInOfflineWrite);
        const QList<PendingOperation> queued = QCoro::waitFor(session.database().pendingOps());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().endpoint, QStringLiteral("/teams"));
        QCOMPARE(queued.first().method, QStringLiteral("POST"));
        // The new row is in the client's cache only: one more team here, none of that name on the
        // server.
        QCOMPARE(QCoro::waitFor(teams.all()).size(), serverTeams + 1);
        QCOMPARE(serverTeamsNamedInOfflineWrite(session, newTeamNameInOfflineWrite), 0);

        // Back online: the next sync replays the write, then pulls the server's record.
        QVERIFY(session.server().goOnline());
        session.reachability().report({ConnectionKind::Ethernet});
        // The server's row is awaited before isRunning() is looked at, since isRunning() could
        // still be false because the sync had not started.
        QTRY_COMPARE_WITH_TIMEOUT(serverTeamsNamedInOfflineWrite(session, newTeamNameInOfflineWrite), 1,
                                  networkTimeout);
        // The row reaches the server in the middle of the run, before the pull, so the final
        // status and the cache are read only after the run has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!sync->isRunning(), networkTimeout);
        QCOMPARE(session.syncStatuses().last(), SyncStatus::idle);
        QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), networkTimeout);
        QVERIFY(QCoro::waitFor(session.database().pendingOps()).isEmpty());
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /teams")), 1);
        QCOMPARE(serverTeamsNamedInOfflineWrite(session, newTeamNameInOfflineWrite), 1);

        const QList<ClubTeam> cached = QCoro::waitFor(teams.all());
        // The optimistic row had the same name, so the positive id is what tells the server's
        // record from it.
        const auto pulled = std::find_if(cached.begin(), cached.end(), [](const ClubTeam &team) {
            return team.name == newTeamNameInOfflineWrite && team.id > 0;
        });
        QVERIFY2(pulled != cached.end(), "the pull brings the server's record of the replayed team");
    }

    // The network comes back before the server does: the run it starts fails, and the
    // write queued meanwhile reaches the server later with no action of the user.
    void writeQueuedWhileTheServerIsStoppedArrivesWhenItIsBack()
    {
        ClientSession session;
        ClubTeamsRepository teams(session.database(), session.api());
        auto sync = session.container().read(syncServiceProvider);
        QVERIFY(signInWithTeams(session));
        SyncBanner *banner = session.shownShell()->banner();

        session.server().goOffline();
        session.reachability().report({ConnectionKind::None});
        QTRY_COMPARE_WITH_TIMEOUT(banner->status(), SyncStatus::offline, networkTimeout);
        QCOMPARE(QCoro::waitFor(teams.create(lateTeamName)).name, lateTeamName);
        QCOMPARE(QCoro::waitFor(session.database().pendingOps()).size(), 1);

        // The server is still stopped, so this sync has to fail and leave the write in the queue.
        session.reachability().report({ConnectionKind::Ethernet});
        QTRY_COMPARE_WITH_TIMEOUT(session.syncStatuses().last(), SyncStatus::error, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!sync->isRunning(), networkTimeout);
        QVERIFY2(banner->text().startsWith(QStringLiteral("Erreur de synchronisation : Serveur injoignable. ")),
                 qPrintable(banner->text()));

        // The server is back; nothing is sent until the retry's wait is over.
        QVERIFY(session.server().goOnline());
        // Keeps the event loop running for a moment, so that a request sent too early would be in
        // the log before it is counted.
        QTest::qWait(50);
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /teams")), 0);
        // Ends the retry's wait by hand instead of letting real time pass. The network is not
        // reported again, so the retry alone has to send the write.
        session.retrySleeper().advance(SyncRetrySchedule::firstDelay);

        QTRY_COMPARE_WITH_TIMEOUT(serverTeamsNamedInOfflineWrite(session, lateTeamName), 1, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!sync->isRunning(), networkTimeout);
        QCOMPARE(session.syncStatuses().last(), SyncStatus::idle);
        QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), networkTimeout);
        QVERIFY(QCoro::waitFor(session.database().pendingOps()).isEmpty());
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /teams")), 1);
    }
};

KELZA_TEST_MAIN(TestOfflineWrite)
#include "tst_offline_write.moc"
