/*
 * Reads the API client from a provider container whose credential store and sleeper are replaced
 * by in-memory fakes, and checks that repeated reads give one shared client that already holds the
 * stored token. The client then calls a loopback server, whose recorded request shows which
 * headers were sent.
 */
#include "core/constants/api_constants.h"
#include "core/network/api_client.h"
#include "core/network/api_client_provider.h"
#include "platform/providers/provider_container.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/sleeper_provider.h"
#include "support/in_memory_credential_store.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QTest>

using namespace kelza;

class TestApiClientProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void oneClientRestoredFromTheCredentialStore();
};

void TestApiClientProvider::oneClientRestoredFromTheCredentialStore()
{
    auto store = std::make_shared<test::InMemoryCredentialStore>();
    // The entry has to be stored before the provider is first read: the client is expected to hold
    // the token as soon as it is handed out.
    store->setEntry(u"access_token"_qs, u"kept"_qs);
    ProviderContainer container;
    container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(store));
    container.overrideWith(sleeperProvider, std::shared_ptr<Sleeper>(std::make_shared<test::VirtualSleeper>()));

    const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
    // Shared pointers compare by address, so a second client with equal settings would fail here.
    QCOMPARE(container.read(apiClientProvider), client);
    QVERIFY(client->isTokenRestored());
    QCOMPARE(client->token(), std::optional<QString>(u"kept"_qs));

    // The compiled API address is the client's base address.
    test::LoopbackServer server;
    // The request uses an absolute URL, so it reaches the loopback server while the base address
    // stays unchanged.
    server.setRoute("GET", u"/x"_qs, test::ScriptedResponse::json(200, "{}"));
    const auto outcome = test::runTask(client->get(server.url(u"/x"_qs).toString()));
    QVERIFY(outcome.succeeded());
    QCOMPARE(client->transport().settings().baseUrl, QUrl(ApiConstants::baseUrl()));
    // A foreign address never receives the token.
    QVERIFY(!server.requests().constFirst().hasHeader("Authorization"));
}

KELZA_TEST_GUILESS_MAIN(TestApiClientProvider)
#include "tst_api_client_provider.moc"
