#include "client_session.h"
#include "club_teams_repository.h"

#include "core/sync/sync_providers.h"
#include "features/auth/application/auth_providers.h"

#include <QSet>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

QSet<QString> namesOf(const QList<ClubTeam> &teams)
{
    QSet<QString> names;
    for (const ClubTeam &team : teams)
        names.insert(team.name);
    return names;
}

QSet<QString> serverTeamNames(ClientSession &session)
{
    QSet<QString> names;
    for (const QJsonObject &team : session.server().store().all(QStringLiteral("teams")))
        names.insert(team.value(QStringLiteral("nom")).toString());
    return names;
}

}  // namespace

class TestSignedInSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void signsInSyncsAndSignsOut()
    {
        ClientSession session;
        ClubTeamsRepository teams(session.database(), session.api());
        auto sync = session.container().read(syncServiceProvider);
        sync->registerResource(ClubTeamsRepository::syncResource());

        QVERIFY(session.signIn());
        QVERIFY(session.server().requestLog().contains(QStringLiteral("POST /auth/login")));
        QVERIFY(session.api().token().has_value());

        // A sync pulls every page of the server's teams into the cache. The shell starts one
        // after its first frame: this one waits for it to end.
        QTRY_VERIFY_WITH_TIMEOUT(!sync->isRunning(), networkTimeout);
        const int endedBefore = session.endedSyncRuns();
        QCoro::waitFor(sync->syncNow());
        QCOMPARE(session.endedSyncRuns(), endedBefore + 1);
        QCOMPARE(session.syncStatuses().last(), SyncStatus::idle);
        const QList<ClubTeam> cached = QCoro::waitFor(teams.all());
        QCOMPARE(cached.size(), session.server().store().all(QStringLiteral("teams")).size());
        QVERIFY2(cached.size() > 10, "the demo's teams take more than one page");
        QCOMPARE(namesOf(cached), serverTeamNames(session));

        QCoro::waitFor(session.container().read(authNotifierProvider.notifier())->logout());
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/login"), networkTimeout);
        QVERIFY(session.server().requestLog().contains(QStringLiteral("POST /auth/logout")));
        QVERIFY(!session.api().token().has_value());
    }
};

QTEST_MAIN(TestSignedInSession)
#include "tst_signed_in_session.moc"
