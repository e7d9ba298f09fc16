#include "client_session.h"

#include "media_host_network.h"

#include "app/feature_links.h"
#include "core/constants/api_constants.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_retry_schedule.h"
#include "core/sync/sync_service.h"
#include "features/auth/presentation/login_screen.h"
#include "features/home/presentation/app_shell.h"
#include "platform/media/network_image_loader.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/reachability_monitor_provider.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "router/app_router.h"
#include "support/demo_server_folder.h"
#include "support/pending_work.h"
#include "support/reply_wait.h"
#include "support/sync_teardown.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTest>

namespace kelza::e2e {

namespace {

ui::TextField *fieldLabelled(QWidget *root, const QString &label)
{
    for (ui::TextField *field : root->findChildren<ui::TextField *>()) {
        if (field->label() == label && field->isVisible())
            return field;
    }
    qFatal("no field labelled %s", qPrintable(label));
}

ui::Button *buttonShowing(QWidget *root, const QString &text)
{
    for (ui::Button *button : root->findChildren<ui::Button *>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    qFatal("no button showing %s", qPrintable(text));
}

} // namespace

ClientSession::ClientSession(const QList<SyncResourceDeclaration> &resources,
                             const std::function<void(ProviderContainer &)> &prepare,
                             httpcore::TimerSource *serverTimers)
    : m_credentials(std::make_shared<test::InMemoryCredentialStore>())
    , m_preferences(std::make_shared<test::InMemoryPreferencesStore>())
    , m_sleeper(std::make_shared<test::VirtualSleeper>())
    , m_retrySleeper(std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual))
    , m_reachability(std::make_shared<test::FakeReachability>())
    , m_container(std::make_unique<ProviderContainer>())
{
    devserver::DevServer::Options options;
    options.dataDir = m_folder.filePath(QStringLiteral("server"));
    test::DemoServerFolder::copyTo(options.dataDir);
    options.console = [this](const QString &line) { m_consoleLines.append(line); };
    options.clock = [this] { return m_serverClock ? m_serverClock() : QDateTime::currentDateTimeUtc(); };
    options.timers = serverTimers;
    m_server = std::make_unique<devserver::DevServer>(options);
    if (!m_server->start(QHostAddress::LocalHost, 0))
        qFatal("the local server did not start: %s", qPrintable(m_server->errorString()));
    m_network.setProxy(QNetworkProxy::NoProxy);

    m_container->overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(m_credentials));
    m_container->overrideWith(preferencesStoreProvider, std::shared_ptr<PreferencesStore>(m_preferences));
    // Retries of an unreachable server run straight through instead of waiting 1, 2 and 3 s.
    m_container->overrideWith(sleeperProvider, std::shared_ptr<Sleeper>(m_sleeper));
    m_container->overrideWith(syncRetrySleeperProvider, std::shared_ptr<Sleeper>(m_retrySleeper));
    const QString baseUrl = apiBaseUrl();
    m_container->overrideWith(apiClientProvider, [baseUrl](Ref &ref) {
        ApiClientOptions options;
        options.baseUrl = baseUrl;
        return std::make_shared<ApiClient>(ref.watch(credentialStoreProvider), ref.watch(sleeperProvider), options);
    });
    // Pictures load from this session's server, into a cache of this session's own: never
    // from what another run left on the machine.
    m_mediaNetwork = std::make_unique<MediaHostNetwork>(QUrl(ApiConstants::mediaBaseUrl(baseUrl)));
    media::NetworkImageLoaderOptions pictures;
    pictures.diskCacheDirectory = m_folder.filePath(QStringLiteral("images"));
    m_container->overrideWith(networkImageLoaderProvider,
                              std::make_shared<media::NetworkImageLoader>(m_mediaNetwork.get(), pictures));
    m_container->overrideWith(reachabilityMonitorProvider, std::shared_ptr<ReachabilityMonitor>(m_reachability));
    const QString databaseFile = m_folder.filePath(AppDatabase::fileName);
    m_container->overrideWith(appDatabaseProvider, [databaseFile](Ref &ref) {
        auto database = std::make_shared<AppDatabase>([databaseFile] { return databaseFile; });
        ref.onDispose([database] { database->close(); });
        return database;
    });
    m_container->overrideWith(syncResourceDeclarationsProvider, resources);
    if (prepare)
        prepare(*m_container);
    provideFeatureLinks(*m_container);
    m_syncWatch = m_container->read(syncServiceProvider)->statusStream().listen([this](SyncStatus status) {
        m_syncStatuses.append(status);
    });
}

ClientSession::~ClientSession()
{
    m_syncWatch.cancel();
    m_root.reset();
    // A retry the shell left waiting starts nothing now that the shell is gone.
    m_retrySleeper->completeAll();
    test::waitForSyncEnd(*m_container);
    m_container.reset();
    // Nor does a wait a screen left (a poll). A request's retry may still send and, refused
    // by a stopped server, wait for its next try: rounds until none waits, each letting the
    // requests it resumed end.
    constexpr int retryRounds = 8;
    for (int round = 0; round < retryRounds && m_sleeper->pendingCount() > 0; ++round) {
        m_sleeper->completeAll();
        QTest::qWait(20);
    }
    // Downloads and decodings the providers ended resume now and finish.
    test::drainPendingWork();
}

App &ClientSession::showRoot()
{
    if (!m_root) {
        m_root = std::make_unique<App>(*m_container, m_appearance);
        m_root->resize(1200, 800);
        m_root->show();
    }
    return *m_root;
}

AppDatabase &ClientSession::database()
{
    return *m_container->read(appDatabaseProvider);
}

ApiClient &ClientSession::api()
{
    return *m_container->read(apiClientProvider);
}

bool ClientSession::signIn(const QString &identifier, const QString &password)
{
    App &root = showRoot();
    LoginScreen *screen = nullptr;
    const bool loginShown = QTest::qWaitFor(
        [&] {
            screen = root.findChild<LoginScreen *>();
            return location() == u"/login" && screen && screen->isVisible() &&
                !m_container->read(syncServiceProvider)->isRunning();
        },
        networkTimeout);
    if (!loginShown)
        return false;
    m_syncStatuses.clear();
    QTest::keyClicks(fieldLabelled(screen, QStringLiteral("Email ou téléphone"))->lineEdit(), identifier);
    QTest::keyClicks(fieldLabelled(screen, QStringLiteral("Mot de passe"))->lineEdit(), password);
    QTest::mouseClick(buttonShowing(screen, QStringLiteral("Se connecter")), Qt::LeftButton);
    return QTest::qWaitFor([this] { return location() == u"/" && shownShell(); }, networkTimeout);
}

AppShell *ClientSession::shownShell()
{
    AppShell *shell = showRoot().findChild<AppShell *>();
    return shell && shell->isVisible() ? shell : nullptr;
}

int ClientSession::endedSyncRuns() const
{
    int ended = 0;
    for (qsizetype i = 1; i < m_syncStatuses.size(); ++i)
        ended += m_syncStatuses[i - 1] == SyncStatus::syncing && m_syncStatuses[i] != SyncStatus::syncing ? 1 : 0;
    return ended;
}

QString ClientSession::apiBaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/api").arg(m_server->port());
}

QString ClientSession::location()
{
    return m_container->read(appRouterProvider)->location();
}

QJsonObject ClientSession::serverGet(const QString &apiPath)
{
    QNetworkRequest request(QUrl(apiBaseUrl() + apiPath));
    request.setRawHeader("Accept", "application/json");
    const std::optional<QString> &token = m_container->read(apiClientProvider)->token();
    if (token)
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    QNetworkReply *reply = m_network.get(request);
    if (!test::awaitFinished(reply, 10000))
        reply->abort();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

} // namespace kelza::e2e
