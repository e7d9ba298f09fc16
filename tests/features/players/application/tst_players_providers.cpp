/*
 * Runs the player providers in a real ProviderContainer against a loopback HTTP server and judges
 * their caching by counting the requests that reach a path. A fresh server and container are built
 * before a test runs, with apiClientProvider overridden so that calls go to that server. The tests
 * listen to a provider, let the event loop deliver a value, then compare the count: equal queries
 * must share one request, while a different query, a dropped listener or an invalidation must cost
 * another.
 */
#include "core/network/api_client_provider.h"
#include "features/players/application/players_providers.h"
#include "platform/providers/provider_container.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// Listens to `provider` until it has a value or an error; true when it has a value.
template<typename P>
bool settles(ProviderContainer &container, const P &provider)
{
    auto subscription = container.listen(provider, [](const auto &) {});
    // Stopping on an error as well lets a failed request end the wait at once instead of running
    // out the timeout.
    if (!QTest::qWaitFor([&subscription] { return subscription.read().hasValue() || subscription.read().hasError(); }))
        return false;
    return subscription.read().hasValue();
}

} // namespace

class TestPlayersProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init();
    void cleanup();

    void equalQueriesShareOneRequest();
    void differentQueriesAreSeparateEntries();
    void anUnwatchedPageIsRequestedAgain();
    void invalidatingAWatchedPageReloadsIt();
    void eachFamilyCallsItsPath_data();
    void eachFamilyCallsItsPath();

private:
    // Declared before the container, so that it is destroyed after it even if cleanup() has not
    // run.
    std::unique_ptr<test::LoopbackServer> m_server;
    std::unique_ptr<ProviderContainer> m_container;
};

// Qt Test calls this before each test function and again for each data row, so request counts
// start at zero.
void TestPlayersProviders::init()
{
    m_server = std::make_unique<test::LoopbackServer>();
    m_server->setRoute("GET", u"/api/users"_qs,
                       ScriptedResponse::json(200, R"({"data":[{"id":1}],"current_page":1,"last_page":1,"total":1})"));
    m_container = std::make_unique<ProviderContainer>();
    // Has to come before the first listen(), since a provider built earlier would already hold
    // another client.
    m_container->overrideWith(apiClientProvider, test::loopbackApiClient(*m_server));
}

void TestPlayersProviders::cleanup()
{
    m_container.reset();
    m_server.reset();
}

void TestPlayersProviders::equalQueriesShareOneRequest()
{
    const UserQuery first{u"ama"_qs, u"Féminin"_qs, std::nullopt, u"Cadet"_qs, 2};
    // Built separately from the first, so sharing has to come from equal field values and not from
    // a common object.
    const UserQuery second{u"ama"_qs, u"Féminin"_qs, std::nullopt, u"Cadet"_qs, 2};
    auto a = m_container->listen(usersPageProvider(first), [](const AsyncValue<UserPage> &) {});
    auto b = m_container->listen(usersPageProvider(second), [](const AsyncValue<UserPage> &) {});
    QTRY_VERIFY(a.read().hasValue());
    // Checked without waiting: b shares the entry of a, so it has its value at the same moment.
    QVERIFY(b.read().hasValue());
    QCOMPARE(m_server->requestsTo(u"/api/users"_qs).size(), 1);
}

void TestPlayersProviders::differentQueriesAreSeparateEntries()
{
    // None and an empty text are different keys, even though both send no filter.
    auto a = m_container->listen(usersPageProvider(UserQuery{}), [](const AsyncValue<UserPage> &) {});
    auto b =
        m_container->listen(usersPageProvider(UserQuery{{}, u""_qs, {}, {}, 1}), [](const AsyncValue<UserPage> &) {});
    auto c = m_container->listen(usersPageProvider(UserQuery{{}, {}, {}, {}, 2}), [](const AsyncValue<UserPage> &) {});
    QTRY_VERIFY(a.read().hasValue() && b.read().hasValue() && c.read().hasValue());
    // The first two requests are alike on the wire, so a count of 2 would mean their keys had been
    // merged.
    QCOMPARE(m_server->requestsTo(u"/api/users"_qs).size(), 3);
}

void TestPlayersProviders::anUnwatchedPageIsRequestedAgain()
{
    {
        // The inner scope ends the subscription, which leaves the entry without a listener.
        auto page = m_container->listen(usersPageProvider(UserQuery{}), [](const AsyncValue<UserPage> &) {});
        QTRY_VERIFY(page.read().hasValue());
    }
    // Disposed one event-loop turn after its last listener left.
    QCoreApplication::processEvents();
    auto again = m_container->listen(usersPageProvider(UserQuery{}), [](const AsyncValue<UserPage> &) {});
    QTRY_VERIFY(again.read().hasValue());
    // One request for each listen(); a count of 1 would mean that the first entry was still alive.
    QCOMPARE(m_server->requestsTo(u"/api/users"_qs).size(), 2);
}

void TestPlayersProviders::invalidatingAWatchedPageReloadsIt()
{
    auto page = m_container->listen(usersPageProvider(UserQuery{}), [](const AsyncValue<UserPage> &) {});
    QTRY_VERIFY(page.read().hasValue());
    // The key is a newly built query that equals the watched one, which is enough to reach the
    // same entry.
    m_container->invalidate(usersPageProvider(UserQuery{}));
    QTRY_COMPARE(m_server->requestsTo(u"/api/users"_qs).size(), 2);
    // A value alone would not show that the reload is over, so the loading flag has to be down
    // too.
    QTRY_VERIFY(page.read().hasValue() && !page.read().isLoading());
}

// The family names must match the branches of eachFamilyCallsItsPath(), where an unknown name
// falls through to the performances provider.
void TestPlayersProviders::eachFamilyCallsItsPath_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("path");
    QTest::newRow("user") << u"user"_qs << u"/api/users/6"_qs;
    QTest::newRow("statistics") << u"statistics"_qs << u"/api/users/6/statistics"_qs;
    QTest::newRow("positions") << u"positions"_qs << u"/api/users/6/positions"_qs;
    QTest::newRow("performances") << u"performances"_qs << u"/api/users/6/performances"_qs;
}

void TestPlayersProviders::eachFamilyCallsItsPath()
{
    QFETCH(QString, family);
    QFETCH(QString, path);
    // Positions are read from a bare list and the others from an object. For performances, an
    // object without "data" reads as an empty list.
    m_server->setRoute("GET", path, ScriptedResponse::json(200, family == u"positions" ? "[]" : R"({"id":6})"));
    if (family == u"user")
        QVERIFY(settles(*m_container, userDetailProvider(6)));
    else if (family == u"statistics")
        QVERIFY(settles(*m_container, userStatsProvider(6)));
    else if (family == u"positions")
        QVERIFY(settles(*m_container, userPositionsProvider(6)));
    else
        QVERIFY(settles(*m_container, userPerformancesProvider(6)));
    QCOMPARE(m_server->requestsTo(path).size(), 1);
}

KELZA_TEST_GUILESS_MAIN(TestPlayersProviders)
#include "tst_players_providers.moc"
