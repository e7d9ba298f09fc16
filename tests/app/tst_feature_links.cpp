/*
 * Checks the links that the application sets up between features. Read from a bare container, the
 * two link providers throw; after provideFeatureLinks they give working links. The last test
 * follows such a link to a loopback server, listing users and recording a performance, and counts
 * requests to see that the user's statistics are fetched again.
 */
#include "app/feature_links.h"
#include "core/network/api_client_provider.h"
#include "features/players/application/players_providers.h"
#include "features/profile_settings/application/profile_links.h"
#include "features/teams/application/team_people.h"
#include "platform/providers/provider_container.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/pending_work.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

#include <stdexcept>

using namespace kelza;
using kelza::test::ScriptedResponse;

class TestFeatureLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void theTeamPeopleAreAWiringFaultUntilGiven();
    void theOwnProfilePagesAreAWiringFaultUntilGiven();
    void theTeamPeopleListTheUsersAndRecordThroughThePlayers();
};

void TestFeatureLinks::theTeamPeopleAreAWiringFaultUntilGiven()
{
    ProviderContainer container;
    // Reading the provider without an override has to throw at once, so that a forgotten link
    // shows up as a programming error.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, container.read(teamPeopleProvider));
}

void TestFeatureLinks::theOwnProfilePagesAreAWiringFaultUntilGiven()
{
    ProviderContainer ungiven;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, ungiven.read(profileLinksProvider));
    ProviderContainer container;
    provideFeatureLinks(container);
    const ProfileLinks links = container.read(profileLinksProvider);
    QVERIFY(links.body);
    QVERIFY(links.moreMenu);
}

void TestFeatureLinks::theTeamPeopleListTheUsersAndRecordThroughThePlayers()
{
    // Declared first and therefore destroyed last, after the container and the server.
    test::PendingWorkDrain drain;
    test::LoopbackServer server;
    server.setRoute("GET", u"/api/users"_qs,
                    ScriptedResponse::json(200, R"({"data":[{"id":8}],"current_page":1,"last_page":1,"total":1})"));
    server.setRoute("GET", u"/api/users/8/statistics"_qs, ScriptedResponse::json(200, "{}"));
    server.setRoute("POST", u"/api/users/8/performances"_qs, ScriptedResponse::json(201, "{}"));
    ProviderContainer container;
    // The client has to be replaced before anything reads it, or requests would not go to the
    // loopback server.
    container.overrideWith(apiClientProvider, test::loopbackApiClient(server));
    provideFeatureLinks(container);
    const TeamPeople people = container.read(teamPeopleProvider);

    // The returned subscription is kept in a variable and read again below until the page has
    // arrived.
    auto page = container.listen((*people.usersPage)(UserQuery{}), [](const AsyncValue<UserPage> &) {});
    QTRY_VERIFY(page.read().hasValue());
    QCOMPARE(page.read().value().data.size(), 1);

    // The user's figures shown elsewhere are fetched again once the value is recorded.
    auto stats = container.listen(userStatsProvider(8), [](const AsyncValue<UserStats> &) {});
    QTRY_VERIFY(stats.read().hasValue());
    // One request so far, the starting point for the count at the end.
    QCOMPARE(server.requestsTo(u"/api/users/8/statistics"_qs).size(), 1);
    NewPerformance performance;
    performance.userId = 8;
    performance.teamId = 6;
    performance.performance = u"Vitesse"_qs;
    performance.valeur = 75.0;
    test::awaitTask(people.recordPerformance(&container, performance));
    QCOMPARE(server.requestsTo(u"/api/users/8/performances"_qs).size(), 1);
    // The second request is the refetch set off by recording. It may leave after the task has
    // finished, so the count is polled.
    QTRY_COMPARE(server.requestsTo(u"/api/users/8/statistics"_qs).size(), 2);
}

KELZA_TEST_MAIN(TestFeatureLinks)
#include "tst_feature_links.moc"
