#pragma once

// Screens over a loopback server, as the application builds them: the application's providers
// (the feature links among them) with in-memory credentials and preferences, a local store in a
// temporary folder, virtual waits, a reachable network, and a router over the routes a test
// gives. Who is signed in is set by the test.

#include "platform/providers/providers.h"
#include "platform/routing/router.h"
#include "platform/routing/screen_route.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_server.h"
#include "support/pending_work.h"
#include "support/test_environment.h"
#include "support/virtual_sleeper.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <boost/json/value.hpp>

#include <memory>

namespace kelza::test {

// Who is signed in: an id, a statut (3: a manager) and whether an administrator.
struct Account
{
    qint64 id = 0; // 0: nobody
    qint64 statut = 1;
    bool administrator = false;
};

inline const Account nobody{};
inline const Account member{7, 1, false};
inline const Account manager{7, 3, false};
// An administrator who owns none of the tests' records.
inline const Account administrator{8, 1, true};

struct ScreenFixtureOptions
{
    // Manual: the screens' debounces and delays wait until the test completes them.
    VirtualSleeper::Mode waits = VirtualSleeper::Mode::Immediate;
    // Without: no picture is downloaded (the image loader is null).
    bool pictures = true;
    // At its end, the fixture first waits until the server has answered every request it got
    // and the client has read the answers (a test that drops answers or watches them itself
    // leaves it off).
    bool waitForAnswers = false;
};

// The light theme and the test environment, once per test program.
void prepareScreens();

class ScreenFixture
{
public:
    explicit ScreenFixture(ScreenFixtureOptions options = {});
    // Closes what the test left open, then fails the test if a request is still under way
    // once the screens and the providers are gone.
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture &) = delete;
    ScreenFixture &operator=(const ScreenFixture &) = delete;

    // Signs `account` in (nobody: signs out). No request is sent.
    void signIn(const Account &account);
    // Signs in the user the server would send as `userJson`.
    void signIn(const QByteArray &userJson);

    // Stores `json` (an object with an "id") in the local store as an entity of `type`
    // updated `minutesAgo` minutes ago, as a pull would.
    void cacheEntity(const QString &type, const QByteArray &json, int minutesAgo = 0);

    // Builds the router over `routes` on `location` (after `under` when given, so that the
    // page can be closed) and shows it in a window `width` wide.
    void start(const QList<ScreenRoute> &routes, const QString &location, const QString &under = {}, int width = 900);
    // Builds the router over `routes` without showing it: screens the test shows itself
    // navigate with it.
    void route(const QList<ScreenRoute> &routes, const QString &location = QStringLiteral("/"));
    // Shows the router in a window `width` wide, active.
    void show(int width = 900);

    // The shown page of type `Screen` in the window, or null.
    template<typename Screen>
    Screen *page() const
    {
        for (Screen *screen : window.findChildren<Screen *>())
            if (screen->isVisible())
                return screen;
        return nullptr;
    }

    // The JSON body of the last request to `path`, or null.
    boost::json::value lastBody(const QString &path) const;

    // First, so that it goes last.
    PendingWorkDrain drain;
    TemporaryFolder folder;
    LoopbackServer server;
    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    std::shared_ptr<InMemoryPreferencesStore> preferences = std::make_shared<InMemoryPreferencesStore>();
    // The screens' waits (debounces, delays); the client's retries never wait.
    std::shared_ptr<VirtualSleeper> sleeper;
    std::unique_ptr<Router> router;
    // Where show() puts the router's view.
    QWidget window;

private:
    void waitUntilQuiet();

    bool m_waitForAnswers;
    std::shared_ptr<qsizetype> m_answered = std::make_shared<qsizetype>(0);
    std::unique_ptr<ProviderContainer> m_container = std::make_unique<ProviderContainer>();
    std::weak_ptr<void> m_client;

public:
    ProviderContainer &container = *m_container;
};

// Routes whose pages only show their location, for screens that only navigate to them.
QList<ScreenRoute> labelRoutes(const QStringList &paths);

} // namespace kelza::test

Q_DECLARE_METATYPE(kelza::test::Account)
