/*
 * Wires a provider container to test doubles and a loopback server, then runs real screens over
 * it. The constructor places its overrides before a test can read a provider; after that a test
 * signs in, fills the local store, and calls route() and show(), or start(), which does both. The
 * count of answered requests is shared between the server's observer and waitUntilQuiet().
 * Teardown is ordered: waits, requests, router, deferred deletions and coroutines end before the
 * container goes, and the API client must go last.
 */
#include "support/screen_fixture.h"

#include "app/feature_links.h"
#include "core/constants/app_theme.h"
#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/data/models/app_user.h"
#include "platform/json/json_codec.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/reachability_monitor_provider.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/theme_manager.h"
#include "support/event_woken_wait.h"
#include "support/fake_reachability.h"
#include "support/loopback_api_client.h"
#include "support/task_runner.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <boost/json/object.hpp>

namespace kelza::test {

namespace {

// Turns of the event loop without a new request before the server counts as quiet.
constexpr int kQuietTurns = 5;

} // namespace

void prepareScreens()
{
    prepareTestEnvironment();
    // Immediate applies the theme without a transition, so a test does not start in the middle of
    // one.
    ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
}

ScreenFixture::ScreenFixture(ScreenFixtureOptions options)
    : sleeper(std::make_shared<VirtualSleeper>(options.waits))
    , m_waitForAnswers(options.waitForAnswers)
{
    // The observer holds its own share of the counter: `server` is declared before `m_answered`,
    // so it is destroyed after it and could still count an answer.
    if (m_waitForAnswers)
        server.setAnswerObserver([answered = m_answered](const RecordedRequest &) { ++*answered; });
    provideFeatureLinks(container);
    // Stores and sleeper are handed over as their interface types, while the fixture keeps the
    // concrete pointers, so a test can reach the same objects the screens use.
    container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(credentials));
    container.overrideWith(preferencesStoreProvider, std::shared_ptr<PreferencesStore>(preferences));
    container.overrideWith(sleeperProvider, std::shared_ptr<Sleeper>(sleeper));
    container.overrideWith(reachabilityMonitorProvider,
                           std::shared_ptr<ReachabilityMonitor>(std::make_shared<FakeReachability>()));
    container.overrideWith(
        appDatabaseProvider,
        std::make_shared<AppDatabase>([path = folder.filePath(QStringLiteral("kelza_local.sqlite"))] { return path; }));
    if (!options.pictures)
        container.overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
    const std::shared_ptr<ApiClient> client = loopbackApiClient(server, credentials);
    // Only a weak reference stays here. Once the container and any running request let go of the
    // client it expires, which is what the destructor waits for.
    m_client = client;
    container.overrideWith(apiClientProvider, client);
    // Screens navigate with this fixture's router, once it is built.
    container.overrideWith(routerProvider,
                           [this](Ref &) { return std::shared_ptr<Router>(router.get(), [](Router *) {}); });
}

ScreenFixture::~ScreenFixture()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    // Comes before the quiet check, so that a request sent by a screen whose wait ends here is
    // still counted.
    sleeper->completeAll();
    if (m_waitForAnswers)
        waitUntilQuiet();
    // Route pages were built over the container, so the router goes while the container still
    // lives.
    router.reset();
    window.hide();
    // A null receiver means the deletions posted for all objects of this thread, so widgets closed
    // with deleteLater() are gone before the container.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Coroutines whose work has ended (a like written to the cache) resume while the container
    // they touch still lives.
    drainPendingWork();
    // `container` refers to this object, so nothing below may use it.
    m_container.reset();
    if (!waitWokenFor([this] { return m_client.expired(); }))
        QTest::qFail("a request was still going on at teardown", __FILE__, __LINE__);
}

void ScreenFixture::waitUntilQuiet()
{
    // Quiet means five looks in a row where every request seen is answered and no new one came.
    // With 3 answered requests, the first look compares 3 with -1 and gives 0, and the next five
    // count 1 to 5. A fourth request sets the count back to 0. The extra turns let the client read
    // an answer and send what follows from it.
    int quietTurns = 0;
    qsizetype lastSeen = -1;
    const bool quiet = QTest::qWaitFor([this, &quietTurns, &lastSeen] {
        const qsizetype seen = server.requests().size();
        quietTurns = seen == *m_answered && seen == lastSeen ? quietTurns + 1 : 0;
        lastSeen = seen;
        return quietTurns >= kQuietTurns;
    });
    if (!quiet)
        QTest::qFail("a request was still going on at teardown", __FILE__, __LINE__);
}

void ScreenFixture::signIn(const Account &account)
{
    // An id of 0 or less, as in `nobody`, signs out instead.
    if (account.id <= 0) {
        container.read(authNotifierProvider.notifier())->forceLogout();
        return;
    }
    // Goes through the same JSON parsing as a user from the server: `manager` becomes id 7, statut
    // 3, is_admin false.
    const boost::json::object user{{"id", account.id},
                                   {"nom", "Koné"},
                                   {"prenoms", "Issa"},
                                   {"email", "issa@club.test"},
                                   {"telephone", "0701"},
                                   {"statut", account.statut},
                                   {"is_admin", account.administrator}};
    awaitTask(container.read(authNotifierProvider.notifier())
                  ->completeRegistration(AppUser::fromJson(user), QStringLiteral("token")));
}

void ScreenFixture::signIn(const QByteArray &userJson)
{
    const AppUser user = AppUser::fromJson(json::parseJson(userJson).as_object());
    awaitTask(container.read(authNotifierProvider.notifier())->completeRegistration(user, QStringLiteral("token")));
}

void ScreenFixture::cacheEntity(const QString &type, const QByteArray &json, int minutesAgo)
{
    const boost::json::object entity = json::parseJson(json).as_object();
    // The numeric id becomes a text key: {"id":7} is stored under "7". A missing or non-integer id
    // throws.
    const QString id = QString::number(entity.at("id").to_number<qint64>());
    // 90 minutes ago is 5400 seconds before now, in UTC.
    const QDateTime updated = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    awaitTask(container.read(appDatabaseProvider)->upsertEntity(type, id, json, updated));
}

// Call it before a screen reads the router provider: the override hands out whatever `router`
// points to at that moment, without owning it. A second call destroys the earlier router.
void ScreenFixture::route(const QList<ScreenRoute> &routes, const QString &location)
{
    RouterConfig config;
    config.initialLocation = location;
    for (const ScreenRoute &screenRoute : routes)
        config.routes.append(routeOver(screenRoute, container));
    router = std::make_unique<Router>(config);
}

void ScreenFixture::show(int width)
{
    QLayout *layout = window.layout();
    // The layout is made on the first call and reused after that. Without margins the view gets
    // the full width asked for.
    if (!layout) {
        layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(router->view());
    window.resize(width, 900);
    window.show();
    QApplication::setActiveWindow(&window);
}

void ScreenFixture::start(const QList<ScreenRoute> &routes, const QString &location, const QString &under, int width)
{
    route(routes, under.isEmpty() ? location : under);
    show(width);
    // The router starts on `under` and is already shown when `location` opens over it.
    if (!under.isEmpty())
        Navigation(container).open(location);
    QApplication::processEvents();
}

boost::json::value ScreenFixture::lastBody(const QString &path) const
{
    const QList<RecordedRequest> requests = server.requestsTo(path);
    return requests.isEmpty() ? boost::json::value() : requests.constLast().jsonBody();
}

QList<ScreenRoute> labelRoutes(const QStringList &paths)
{
    QList<ScreenRoute> routes;
    for (const QString &path : paths)
        routes.append(
            {path, [](ProviderContainer &, const RouterState &state) -> QWidget * { return new QLabel(state.path); }});
    return routes;
}

} // namespace kelza::test
