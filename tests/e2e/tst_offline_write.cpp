#include "client_session.h"
#include "club_teams_repository.h"

#include "core/sync/sync_providers.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sync_banner.h"

#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString offlineBanner = QStringLiteral("Mode hors-ligne : les modifications seront synchronisées plus tard.");
const QString newTeamName = QStringLiteral("ASEC Mimosas — réserve");

qsizetype serverTeamsNamed(ClientSession &session, const QString &name)
{
    qsizetype count = 0;
    for (const QJsonObject &team : session.server().store().all(QStringLiteral("teams")))
        count += team.value(QStringLiteral("nom")).toString() == name ? 1 : 0;
    return count;
}

} // namespace

class TestOfflineWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void writeMadeOfflineIsReplayedOnceWhenTheServerIsBack()
    {
        ClientSession session;
        ClubTeamsRepository teams(session.database(), session.api());
        auto sync = session.container().read(syncServiceProvider);
        sync->registerResource(ClubTeamsRepository::syncResource());
        QVERIFY(session.signIn());
        SyncBanner *banner = session.shownShell()->banner();
        QTRY_VERIFY_WITH_TIMEOUT(session.endedSyncRuns() == 1, networkTimeout);
        const qsizetype serverTeams = session.server().store().all(QStringLiteral("teams")).size();
        QCOMPARE(QCoro::waitFor(teams.all()).size(), serverTeams);

        // The server goes away, and with it the network.
        session.server().goOffline();
        session.reachability().switchTo({ConnectionKind::None});
        QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), networkTimeout);
        QCOMPARE(banner->text(), offlineBanner);

        const ClubTeam optimistic = QCoro::waitFor(teams.create(newTeamName));
        QVERIFY(optimistic.id < 0);
        QCOMPARE(optimistic.name, newTeamName);
        const QList<PendingOperation> queued = QCoro::waitFor(session.database().pendingOps());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().endpoint, QStringLiteral("/teams"));
        QCOMPARE(queued.first().method, QStringLiteral("POST"));
        QCOMPARE(QCoro::waitFor(teams.all()).size(), serverTeams + 1);
        QCOMPARE(serverTeamsNamed(session, newTeamName), 0);

        // Back online: the next sync replays the write, then pulls the server's record.
        QVERIFY(session.server().goOnline());
        session.reachability().switchTo({ConnectionKind::Ethernet});
        QTRY_COMPARE_WITH_TIMEOUT(serverTeamsNamed(session, newTeamName), 1, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!sync->isRunning(), networkTimeout);
        QCOMPARE(session.syncStatuses().last(), SyncStatus::idle);
        QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), networkTimeout);
        QVERIFY(QCoro::waitFor(session.database().pendingOps()).isEmpty());
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /teams")), 1);
        QCOMPARE(serverTeamsNamed(session, newTeamName), 1);

        const QList<ClubTeam> cached = QCoro::waitFor(teams.all());
        const auto pulled = std::find_if(cached.begin(), cached.end(),
                                         [](const ClubTeam &team) { return team.name == newTeamName && team.id > 0; });
        QVERIFY2(pulled != cached.end(), "the pull brings the server's record of the replayed team");
    }
};

QTEST_MAIN(TestOfflineWrite)
#include "tst_offline_write.moc"
