/*
 * Follows the teams from a first pull to a creation made offline and replayed later, seen through
 * the providers the screens use. The list's subscription stays open throughout, so it shows in
 * turn the pulled teams, the optimistic one and the server's record that replaces it. Each stage
 * is compared with the server's store or its replies, and the number of teams counted after the
 * first pull is the base for the later counts.
 */
#include "client_session.h"

#include "core/sync/sync_providers.h"
#include "core/sync/sync_service.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/data/teams_repository.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString newTeamName = QStringLiteral("Stella Club — cadets");
const QString newTeamPlace = QStringLiteral("Adjamé");

qsizetype serverTeamsNamed(ClientSession &session, const QString &name)
{
    qsizetype count = 0;
    for (const QJsonObject &team : session.server().store().all(QStringLiteral("teams")))
        count += team.value(QStringLiteral("nom")).toString() == name ? 1 : 0;
    return count;
}

// True for an error as well as for a value, so a failed load ends the wait at once and its message
// can be reported, instead of a timeout.
template<typename T>
bool settled(const ProviderSubscription<AsyncValue<T>> &subscription)
{
    return !subscription.read().isLoading();
}

} // namespace

class TestTeamsSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void teamsArePulledOpenedAndCreatedOffline()
    {
        ClientSession session({teamsSyncResource});
        const std::shared_ptr<TeamsRepository> repository = session.container().read(teamsRepositoryProvider);
        // The callback is empty because the test polls the subscription with `read()`; the object
        // must stay in scope for as long as the list is followed.
        auto list = session.container().listen(teamsListProvider, [](const AsyncValue<QList<Team>> &) {});
        QVERIFY(session.signIn());
        QTRY_VERIFY_WITH_TIMEOUT(session.endedSyncRuns() == 1, networkTimeout);
        const qsizetype serverTeams = session.server().store().all(QStringLiteral("teams")).size();
        // The cache must hold as many teams as the server's whole store, so a pull that stopped
        // after part of them would not pass.
        QTRY_VERIFY_WITH_TIMEOUT(list.read().hasValue() && list.read().value().size() == serverTeams, networkTimeout);

        // One team's detail and members, as the team screen reads them.
        const Team listed = list.read().value().last();
        auto detail = session.container().listen(teamDetailProvider(listed.id), [](const AsyncValue<Team> &) {});
        auto members =
            session.container().listen(teamMembersProvider(listed.id), [](const AsyncValue<QList<TeamMember>> &) {});
        QTRY_VERIFY_WITH_TIMEOUT(settled(detail) && settled(members), networkTimeout);
        QVERIFY2(detail.read().hasValue(), qPrintable(detail.read().errorMessage()));
        QVERIFY2(members.read().hasValue(), qPrintable(members.read().errorMessage()));
        const Team team = detail.read().value();
        const QJsonObject serverTeam = session.serverGet(QStringLiteral("/teams/%1").arg(listed.id));
        QCOMPARE(team.nom, serverTeam.value(QStringLiteral("nom")).toString());
        QCOMPARE(team.owner->id, serverTeam.value(QStringLiteral("id_utilisateur")).toInteger());
        QVERIFY(!team.members.isEmpty());
        // The members come from two providers, their own and the team's detail: equal sizes and
        // the membership check below show that the two agree.
        QCOMPARE(members.read().value().size(), team.members.size());
        for (const TeamMember &member : members.read().value())
            QVERIFY(team.hasMember(member.user.id));

        // Offline, a new team waits in the outbox under an optimistic record.
        session.server().goOffline();
        session.reachability().report({ConnectionKind::None});
        const Team optimistic = QCoro::waitFor(repository->create(newTeamName, newTeamPlace));
        // A negative id marks a record that exists on the client only, and keeps it apart from the
        // server's, which are positive.
        QVERIFY(optimistic.id < 0);
        QCOMPARE(QCoro::waitFor(session.database().pendingOps()).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(list.read().value().size(), serverTeams + 1, networkTimeout);
        const QList<Team> withOptimistic = list.read().value();
        QVERIFY(std::any_of(withOptimistic.begin(), withOptimistic.end(),
                            [&](const Team &t) { return t.id == optimistic.id && t.nom == newTeamName; }));
        // Checked while still offline: the team is on the list and in the outbox, but the server
        // has nothing of it yet.
        QCOMPARE(serverTeamsNamed(session, newTeamName), 0);

        // Back online: the write is replayed once and the pull brings the server's team in
        // place of the optimistic one.
        QVERIFY(session.server().goOnline());
        session.reachability().report({ConnectionKind::Ethernet});
        QTRY_COMPARE_WITH_TIMEOUT(serverTeamsNamed(session, newTeamName), 1, networkTimeout);
        const std::shared_ptr<SyncService> sync = session.container().read(syncServiceProvider);
        // Both conditions count: the outbox can be empty while the pull that follows is still
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(!sync->isRunning() && QCoro::waitFor(session.database().pendingOps()).isEmpty(),
                                 networkTimeout);
        // The total is the same as with the optimistic team: from 10 teams, 11 in both cases, and
        // 12 if the old record stayed beside the new one.
        QTRY_VERIFY_WITH_TIMEOUT(list.read().value().size() == serverTeams + 1, networkTimeout);
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /teams")), 1);
        QCOMPARE(serverTeamsNamed(session, newTeamName), 1);
        const QList<Team> cached = list.read().value();
        // The size alone cannot tell the two records apart, so this checks that no local id is
        // left on the list.
        QVERIFY(std::none_of(cached.begin(), cached.end(), [](const Team &t) { return t.id < 1; }));
        const auto pulled =
            std::find_if(cached.begin(), cached.end(), [](const Team &t) { return t.nom == newTeamName; });
        QVERIFY(pulled != cached.end());
        QCOMPARE(pulled->lieu, newTeamPlace);
        // The owner comes with the server's record, a further sign that this is the pulled team.
        QVERIFY(pulled->owner.has_value());
    }
};

KELZA_TEST_MAIN(TestTeamsSession)
#include "tst_teams_session.moc"
