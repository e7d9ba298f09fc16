#pragma once

// A signed-in container over a loopback server for the profile's views: in-memory
// credentials and preferences, a local store in a temporary folder, the cached teams fed by
// the test, and a router whose pages only show their path.

#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/data/models/app_user.h"
#include "features/teams/application/teams_providers.h"
#include "platform/json/json_codec.h"
#include "platform/providers/providers.h"
#include "platform/providers/stream.h"
#include "platform/routing/navigation.h"
#include "platform/routing/router.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/sleeper_provider.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/pending_work.h"
#include "support/people_widgets_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/virtual_sleeper.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace kelza::test {

class ProfileFixture
{
public:
    ProfileFixture()
    {
        server.setAnswerObserver([answered = m_answered](const RecordedRequest &) { ++*answered; });
        server.setRoute("GET", QStringLiteral("/api/follow/status"),
                        ScriptedResponse::json(200, R"({"following":false,"followers_count":3})"));
        container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(credentials));
        container.overrideWith(preferencesStoreProvider, std::shared_ptr<PreferencesStore>(preferences));
        container.overrideWith(sleeperProvider, std::shared_ptr<Sleeper>(sleeper));
        container.overrideWith(appDatabaseProvider,
                               std::make_shared<AppDatabase>(
                                   [path = folder.filePath(QStringLiteral("kelza_local.sqlite"))] { return path; }));
        const std::shared_ptr<ApiClient> client = loopbackApiClient(server, credentials, sleeper);
        m_client = client;
        container.overrideWith(apiClientProvider, client);
        container.overrideWith(teamsListProvider, [this](Ref &) { return teams->stream(); });
        RouterConfig config;
        for (const char *path : {"/", "/teams/:id", "/messaging/private/:id"})
            config.routes.append(Route{QString::fromLatin1(path),
                                       [](const RouterState &state) -> QWidget * { return new QLabel(state.path); },
                                       {}});
        router = std::make_shared<Router>(config);
        container.overrideWith(routerProvider, router);
    }

    // A request still under way when the client goes would be ended under it: the fixture
    // first waits until the server has answered every request it got, and nothing new has
    // come for a few turns of the event loop (the client has read the answers).
    ~ProfileFixture()
    {
        int quietTurns = 0;
        const bool quiet = QTest::qWaitFor([this, &quietTurns] {
            const qsizetype seen = server.requests().size();
            quietTurns = seen == *m_answered && seen == m_lastSeen ? quietTurns + 1 : 0;
            m_lastSeen = seen;
            return quietTurns >= kQuietTurns;
        });
        if (!quiet)
            QTest::qFail("a request was still going on at teardown", __FILE__, __LINE__);
        m_container.reset();
        if (!QTest::qWaitFor([this] { return m_client.expired(); }))
            QTest::qFail("a request was still going on at teardown", __FILE__, __LINE__);
    }

    // Signs `userJson` in (no request is sent).
    void signIn(const QByteArray &userJson)
    {
        const AppUser user = AppUser::fromJson(json::parseJson(userJson).as_object());
        awaitTask(container.read(authNotifierProvider.notifier())->completeRegistration(user, QStringLiteral("t")));
    }

    // A cached team led by `ownerId`.
    static Team team(qint64 id, qint64 ownerId)
    {
        Team team;
        team.id = id;
        team.idUtilisateur = ownerId;
        team.nom = QStringLiteral("AS Lagune");
        return team;
    }

    // First, so that it goes last.
    PendingWorkDrain drain;
    TemporaryFolder folder;
    LoopbackServer server;
    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    std::shared_ptr<InMemoryPreferencesStore> preferences = std::make_shared<InMemoryPreferencesStore>();
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>();
    std::shared_ptr<StreamController<QList<Team>>> teams = std::make_shared<StreamController<QList<Team>>>();
    std::shared_ptr<Router> router;

private:
    static constexpr int kQuietTurns = 5;
    std::shared_ptr<qsizetype> m_answered = std::make_shared<qsizetype>(0);
    qsizetype m_lastSeen = -1;
    std::unique_ptr<ProviderContainer> m_container = std::make_unique<ProviderContainer>();
    std::weak_ptr<ApiClient> m_client;

public:
    ProviderContainer &container = *m_container;
};

} // namespace kelza::test
