#pragma once

// The teams screens over a loopback server: a provider container with in-memory stores, a
// local store in a temporary folder, a router over the teams routes, and a signed-in user
// when one is given. Teams are put straight into the cache.

#include "app/feature_links.h"
#include "core/constants/app_theme.h"
#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/network/failure.h"
#include "core/sync/sync_providers.h"
#include "features/auth/application/auth_providers.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/data/teams_repository.h"
#include "features/teams/teams_routes.h"
#include "platform/providers/providers.h"
#include "platform/routing/navigation.h"
#include "platform/routing/router.h"
#include "platform/routing/screen_route.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/reachability_monitor_provider.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/theme_manager.h"
#include "support/fake_reachability.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/pending_work.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/virtual_sleeper.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <memory>
#include <optional>

namespace kelza::test {

// Who is signed in: an id, a statut and whether an administrator.
struct Account
{
    qint64 id = 0; // 0: nobody
    qint64 statut = 1;
    bool administrator = false;
};

inline const Account nobody{};
inline const Account member{7, 1, false};
inline const Account manager{7, 3, false};

inline void prepareTeamsScreens()
{
    prepareTestEnvironment();
    ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
}

// A team row as the server sends it.
inline QByteArray teamJson(qint64 id, const QString &nom, qint64 owner, const QByteArray &extra = {})
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"id_utilisateur\":" + QByteArray::number(owner) +
        ",\"nom\":\"" + nom.toUtf8() + "\"";
    if (!extra.isEmpty())
        json += "," + extra;
    return json + "}";
}

class TeamsScreensFixture
{
public:
    // `teams`: replaces the cached list (tests of its loading and error faces).
    explicit TeamsScreensFixture(const Account &account,
                                 std::optional<std::function<Stream<QList<Team>>(Ref &)>> teams = std::nullopt)
    {
        provideFeatureLinks(container);
        container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(credentials));
        container.overrideWith(preferencesStoreProvider,
                               std::shared_ptr<PreferencesStore>(&preferences, [](PreferencesStore *) {}));
        container.overrideWith(sleeperProvider, std::shared_ptr<Sleeper>(sleeper));
        container.overrideWith(reachabilityMonitorProvider,
                               std::shared_ptr<ReachabilityMonitor>(std::make_shared<test::FakeReachability>()));
        container.overrideWith(appDatabaseProvider,
                               std::make_shared<AppDatabase>(
                                   [path = folder.filePath(QStringLiteral("kelza_local.sqlite"))] { return path; }));
        container.overrideWith(apiClientProvider, loopbackApiClient(server, credentials, sleeper));
        container.overrideWith(routerProvider,
                               [this](Ref &) { return std::shared_ptr<Router>(router.get(), [](Router *) {}); });
        if (teams)
            container.overrideWith(teamsListProvider, *teams);
        if (account.id > 0) {
            boost::json::object user{{"id", account.id},
                                     {"nom", "Koné"},
                                     {"prenoms", "Issa"},
                                     {"email", "issa@club.test"},
                                     {"telephone", "0701"},
                                     {"statut", account.statut},
                                     {"is_admin", account.administrator}};
            awaitTask(container.read(authNotifierProvider.notifier())
                          ->completeRegistration(AppUser::fromJson(user), QStringLiteral("token")));
        } else {
            container.read(authNotifierProvider.notifier())->forceLogout();
        }
    }

    ~TeamsScreensFixture()
    {
        window.reset();
        router.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Caches `json` as a team row updated `minutesAgo` minutes ago.
    void cacheTeam(const QByteArray &json, int minutesAgo = 0)
    {
        const boost::json::object team = boost::json::parse(json.toStdString()).as_object();
        const QString id = QString::number(team.at("id").to_number<qint64>());
        const QDateTime updated = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
        awaitTask(container.read(appDatabaseProvider)->upsertEntity(QStringLiteral("team"), id, json, updated));
    }

    // Opens the router of `routes` on `location` (after `under` when given, so the page can be
    // closed), in a window `width` wide.
    void start(const QString &location, const QString &under = {}, int width = 900,
               const QList<ScreenRoute> &routes = teamsRoutes())
    {
        RouterConfig config;
        config.initialLocation = under.isEmpty() ? location : under;
        for (const ScreenRoute &route : routes)
            config.routes.append(routeOver(route, container));
        router = std::make_unique<Router>(config);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->view());
        window->resize(width, 900);
        window->show();
        if (!under.isEmpty())
            Navigation(container).open(location);
        QApplication::processEvents();
    }

    template<typename Screen>
    Screen *page() const
    {
        const QList<Screen *> screens = window->findChildren<Screen *>();
        for (Screen *screen : screens)
            if (screen->isVisible())
                return screen;
        return nullptr;
    }

    // First, so that it goes last.
    PendingWorkDrain drain;
    TemporaryFolder folder;
    LoopbackServer server;
    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    InMemoryPreferencesStore preferences;
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>();
    ProviderContainer container;
    std::unique_ptr<Router> router;
    std::unique_ptr<QWidget> window;
};

} // namespace kelza::test
