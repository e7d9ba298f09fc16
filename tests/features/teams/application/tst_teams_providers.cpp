/*
 * Checks the team providers through a container whose requests go to a loopback server. The
 * dashboard provider tries three sources in turn: the dashboard, the statistics, then the team's
 * detail, and fails only when the last one does. Tests listen to a provider, let the event loop
 * run until its state settles, then compare the value and sometimes the number of requests. The
 * remaining tests cover the sync of the declared teams and the providers of members and their
 * counters.
 */
#include "core/sync/sync_providers.h"
#include "core/sync/sync_service.h"
#include "core/sync/syncable_resource.h"
#include "features/teams/application/teams_providers.h"
#include "platform/providers/provider_container.h"
#include "support/container_fixture.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

const QString dashboardPath = QStringLiteral("/api/teams/12/dashboard");
const QString statisticsPath = QStringLiteral("/api/teams/12/statistics");
const QString detailPath = QStringLiteral("/api/teams/12");

using TeamsProvidersFixture = test::ContainerFixture;

// A 500 makes a source unusable and pushes the dashboard provider on to the next one.
const ScriptedResponse serverError = ScriptedResponse::json(500, R"({"message": "Erreur serveur."})");

} // namespace

class TestTeamsProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // Each row gives the answers of the three sources, the counts expected from the first usable
    // one, and how many times the detail may be requested.
    void dashboardFallbacks_data()
    {
        QTest::addColumn<ScriptedResponse>("dashboard");
        QTest::addColumn<ScriptedResponse>("statistics");
        QTest::addColumn<ScriptedResponse>("detail");
        QTest::addColumn<qint64>("wins");
        QTest::addColumn<qint64>("finished");
        QTest::addColumn<int>("detailCalls");

        // The other two sources fail in this row, so 9 wins and 2 finished activities can only
        // come from the dashboard itself.
        QTest::newRow("the dashboard") << ScriptedResponse::json(
                                              200, R"({"statistics": {"wins": 9}, "activities": {"finished": 2}})")
                                       << serverError << serverError << qint64(9) << qint64(2) << 0;
        // The statistics know nothing of activities, hence finished is 0 here and in the rows
        // below.
        QTest::newRow("the statistics") << serverError << ScriptedResponse::json(200, R"({"wins": 4, "goals_for": 7})")
                                        << serverError << qint64(4) << qint64(0) << 0;
        // A 200 is not enough: a dashboard whose statistics are a list cannot be read, and counts
        // as a failed source. The 5 wins then come from the statistics.
        QTest::newRow("statistics not an object in the dashboard")
            << ScriptedResponse::json(200, R"({"statistics": [1]})") << ScriptedResponse::json(200, R"({"wins": 5})")
            << serverError << qint64(5) << qint64(0) << 0;
        QTest::newRow("the detail's statistics")
            << serverError << serverError << ScriptedResponse::json(200, R"({"id": 12, "statistics": {"wins": 3}})")
            << qint64(3) << qint64(0) << 1;
        // A detail without statistics is still an answer: the dashboard has a value full of zeros
        // rather than an error.
        QTest::newRow("a detail without statistics")
            << serverError << serverError << ScriptedResponse::json(200, R"({"id": 12, "nom": "ASEC"})") << qint64(0)
            << qint64(0) << 1;
    }

    void dashboardFallbacks()
    {
        QFETCH(ScriptedResponse, dashboard);
        QFETCH(ScriptedResponse, statistics);
        QFETCH(ScriptedResponse, detail);
        QFETCH(qint64, wins);
        QFETCH(qint64, finished);
        QFETCH(int, detailCalls);
        TeamsProvidersFixture fixture;
        fixture.server.setRoute("GET", dashboardPath, dashboard);
        fixture.server.setRoute("GET", statisticsPath, statistics);
        fixture.server.setRoute("GET", detailPath, detail);

        // The callback does nothing because the test reads the state through the returned handle.
        auto watched = fixture.container.listen(teamDashboardProvider(12), [](const AsyncValue<TeamDashboard> &) {});
        // Waits for the end of loading, not for a value, so that a failure reaches the next line
        // and is reported with its message instead of as a timeout.
        QTRY_VERIFY(!watched.read().isLoading());
        QVERIFY2(watched.read().hasValue(), qPrintable(watched.read().errorMessage()));
        const TeamDashboard &value = watched.read().value();
        QCOMPARE(value.statistics.wins, wins);
        QCOMPARE(value.finished, finished);
        // The detail is the last resort: 0 requests whenever the dashboard or the statistics could
        // be read, 1 otherwise.
        QCOMPARE(fixture.server.requestsTo(detailPath).size(), detailCalls);
        // A dashboard made from the detail has only counts to go by, so its lists, its matrix and
        // its average stay empty or zero.
        if (detailCalls) {
            QVERIFY(value.resultsByMonth.isEmpty());
            QVERIFY(value.topPerformers.isEmpty());
            QVERIFY(value.categoryMatrix.isEmpty());
            QCOMPARE(value.statistics.averageGoals, 0.0);
        }
    }

    // Converts the plain statistics without any server: totalMatches becomes matchesPlayed, the
    // other counts keep their names, and what the statistics lack, such as shotsOnTarget or
    // ongoing, stays 0.
    void fallbackFromTheStatisticsCarriesTheirCounts()
    {
        const TeamDashboard dashboard = TeamDashboard::fromStatistics(
            {/*totalMatches*/ 10, /*wins*/ 6, /*draws*/ 2, /*defeats*/ 2, /*goalsScored*/ 15, /*goalsConceded*/ 8,
             /*points*/ 20, /*membersCount*/ 18});
        QCOMPARE(dashboard.statistics.matchesPlayed, 10);
        QCOMPARE(dashboard.statistics.wins, 6);
        QCOMPARE(dashboard.statistics.draws, 2);
        QCOMPARE(dashboard.statistics.defeats, 2);
        QCOMPARE(dashboard.statistics.goalsScored, 15);
        QCOMPARE(dashboard.statistics.goalsConceded, 8);
        QCOMPARE(dashboard.statistics.points, 20);
        QCOMPARE(dashboard.statistics.shotsOnTarget, 0);
        QCOMPARE(dashboard.ongoing, 0);
    }

    // A dashboard that came from the detail depends on the detail's provider: invalidating that
    // one must refresh the dashboard too, although nothing invalidates it directly.
    void dashboardFollowsTheDetailItFellBackTo()
    {
        TeamsProvidersFixture fixture;
        fixture.server.setRoute("GET", dashboardPath, serverError);
        fixture.server.setRoute("GET", statisticsPath, serverError);
        // Successive requests get successive answers, so 3 wins identify the first fetch and 4 the
        // second.
        fixture.server.setRouteSequence("GET", detailPath,
                                        {ScriptedResponse::json(200, R"({"id": 12, "statistics": {"wins": 3}})"),
                                         ScriptedResponse::json(200, R"({"id": 12, "statistics": {"wins": 4}})")});

        auto watched = fixture.container.listen(teamDashboardProvider(12), [](const AsyncValue<TeamDashboard> &) {});
        QTRY_VERIFY(watched.read().hasValue() && !watched.read().isLoading());
        QCOMPARE(watched.read().value().statistics.wins, 3);

        fixture.container.invalidate(teamDetailProvider(12));
        // The expected count is part of the condition because the previous value, 3 wins, may
        // still be readable just after the invalidation; waiting for a value alone could stop too
        // early.
        QTRY_VERIFY(watched.read().hasValue() && !watched.read().isLoading() &&
                    watched.read().value().statistics.wins == 4);
        // Two requests in all: one for the first fallback and one for the refresh.
        QCOMPARE(fixture.server.requestsTo(detailPath).size(), 2);
    }

    // With the three sources failing there is nothing left to show, so the error reaches the
    // listener.
    void dashboardFailsWithTheDetail()
    {
        TeamsProvidersFixture fixture;
        fixture.server.setRoute("GET", dashboardPath, serverError);
        fixture.server.setRoute("GET", statisticsPath, serverError);
        fixture.server.setRoute("GET", detailPath,
                                ScriptedResponse::json(404, R"({"message": "Équipe introuvable."})"));
        auto watched = fixture.container.listen(teamDashboardProvider(12), [](const AsyncValue<TeamDashboard> &) {});
        QTRY_VERIFY(watched.read().hasError());
    }

    // Follows a declared resource from its registration in the sync service to the list shown by
    // teamsListProvider.
    void declaredTeamsArePulledByTheSync()
    {
        TeamsProvidersFixture fixture;
        // The declarations are replaced before the sync service is first read, so that the service
        // is built with the teams as its only resource.
        fixture.container.overrideWith(syncResourceDeclarationsProvider,
                                       QList<SyncResourceDeclaration>{teamsSyncResource});
        // Both teams fit in one page: last_page is 1, so the pull has no other page to ask for.
        fixture.server.setRoute(
            "GET", QStringLiteral("/api/teams"),
            ScriptedResponse::json(200, R"({"data": [{"id": 3, "nom": "A", "updated_at": "2026-12-01T10:00:00Z"},
                                  {"id": 4, "nom": "B", "updated_at": "2026-12-02T10:00:00Z"}], "last_page": 1})"));
        // The list is listened to before the sync, which shows that it picks up rows arriving
        // later.
        auto list = fixture.container.listen(teamsListProvider, [](const AsyncValue<QList<Team>> &) {});
        const std::shared_ptr<SyncService> sync = fixture.container.read(syncServiceProvider);
        const auto registered =
            std::find_if(sync->resources().begin(), sync->resources().end(), [](const SyncableResource &resource) {
                return resource.entityType == QStringLiteral("team");
            });
        // The iterator is checked before it is dereferenced below.
        QVERIFY(registered != sync->resources().end());
        QCOMPARE(registered->endpoint, QStringLiteral("/teams"));

        test::awaitTask(sync->syncNow());
        QTRY_VERIFY(list.read().hasValue() && list.read().value().size() == 2);
        // The server sent A first, yet B heads the list; B has the later updated_at, 2 December
        // against 1 December.
        QCOMPARE(list.read().value().first().nom, QStringLiteral("B"));
    }

    // The members come as a bare list, the counters as an object keyed by user id in text: the key
    // "3" is read back as the number 3.
    void membersAndMemberStatsOfATeam()
    {
        TeamsProvidersFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/teams/12/members"),
                                ScriptedResponse::json(200, R"([{"id": 3, "prenoms": "Awa", "nom": "Koné"}])"));
        fixture.server.setRoute("GET", QStringLiteral("/api/teams/12/member-stats"),
                                ScriptedResponse::json(200, R"({"stats": {"3": {"buts": 2}}})"));
        auto members = fixture.container.listen(teamMembersProvider(12), [](const AsyncValue<QList<TeamMember>> &) {});
        auto stats =
            fixture.container.listen(teamMemberStatsProvider(12), [](const AsyncValue<MemberStatsBundle> &) {});
        // Two independent requests, which may finish in either order, so both are awaited
        // together.
        QTRY_VERIFY(members.read().hasValue() && stats.read().hasValue());
        QCOMPARE(members.read().value().first().fullName(), QStringLiteral("Awa Koné"));
        QCOMPARE(stats.read().value().stats.value(3).buts, 2);
    }
};

KELZA_TEST_GUILESS_MAIN(TestTeamsProviders)
#include "tst_teams_providers.moc"
