/*
 * Checks when a StateNotifierProvider tells its listeners, and what happens to the notifier object
 * behind it when the provider is invalidated. A state counts as changed when the shared pointer
 * differs, not when the session it points to does. The providers count their builds in globals
 * that init() resets, so a test can tell a rebuild from a mere state change. A container's
 * listen() follows the state, while reading or watching notifier() gives the object that sets it.
 */
#include "platform/providers/providers.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTest>

#include <memory>

using namespace kelza;

namespace {

struct Session
{
    QString user;
    // Compares the sessions themselves. The state is a shared pointer, whose own comparison is by
    // address, so a test can ask for equal content and for different objects separately.
    bool operator==(const Session &) const = default;
};

using SessionState = std::shared_ptr<const Session>;

// One shared object for the signed-out state: setting it twice sets the same pointer, which is
// what makes the second call no change.
const SessionState signedOut = std::make_shared<const Session>();

class SessionNotifier : public StateNotifier<SessionState>
{
public:
    SessionNotifier()
        : StateNotifier(signedOut)
    { }
    void signIn(const QString &user) { setState(std::make_shared<const Session>(Session{user})); }
    void signOut() { setState(signedOut); }
};

int notifierBuilds = 0;
int watcherBuilds = 0;

inline const StateNotifierProvider<SessionNotifier> sessionProvider{[](Ref &) {
    ++notifierBuilds;
    return std::make_shared<SessionNotifier>();
}};

// Watches only the notifier object, as a router refresh signal does.
inline const Provider<std::shared_ptr<SessionNotifier>> notifierWatcherProvider{[](Ref &ref) {
    ++watcherBuilds;
    return ref.watch(sessionProvider.notifier());
}};

inline const StateProvider<int> counterProvider{[](Ref &) { return 10; }};

// Gives rebuilds after an invalidation time to run; several turns also cover work that posts
// further events.
void settleInStateNotifierProvider()
{
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

} // namespace

class TestStateNotifierProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        notifierBuilds = 0;
        watcherBuilds = 0;
    }

    void theSameStateObjectNotifiesNobody()
    {
        ProviderContainer container;
        int told = 0;
        auto subscription = container.listen(sessionProvider, [&told](const SessionState &) { ++told; });
        int streamed = 0;
        const Subscription changes =
            container.read(sessionProvider.notifier())->changes().listen([&streamed](const SessionState &) {
                ++streamed;
            });

        // The notifier started with signedOut, so this sets the pointer it already holds, and
        // neither the container's listener nor the changes() stream may hear of it.
        container.read(sessionProvider.notifier())->signOut();
        QCOMPARE(told, 0);
        QCOMPARE(streamed, 0);
    }

    void aNewObjectEqualInValueNotifies()
    {
        ProviderContainer container;
        QList<SessionState> seen;
        auto subscription =
            container.listen(sessionProvider, [&seen](const SessionState &state) { seen.append(state); });
        const auto notifier = container.read(sessionProvider.notifier());

        notifier->signIn(QStringLiteral("Awa"));
        notifier->signIn(QStringLiteral("Awa"));
        QCOMPARE(seen.size(), 2);
        // The pointers differ although both sessions hold "Awa", and the next line compares what
        // they point to.
        QVERIFY(seen[0] != seen[1]);
        QCOMPARE(*seen[0], *seen[1]);
        QCOMPARE(container.read(sessionProvider), seen[1]);
    }

    void watchingTheNotifierIgnoresStateChanges()
    {
        ProviderContainer container;
        auto subscription = container.listen(notifierWatcherProvider, [](const std::shared_ptr<SessionNotifier> &) {});
        // Holding this pointer keeps the first notifier alive, so its replacement can't reuse the
        // address and pass for the same object below.
        const auto first = subscription.read();
        first->signIn(QStringLiteral("Koffi"));
        settleInStateNotifierProvider();
        // Signing in changed the state but not the notifier object, so the count stays at the
        // first build.
        QCOMPARE(watcherBuilds, 1);

        container.invalidate(sessionProvider);
        settleInStateNotifierProvider();
        QCOMPARE(notifierBuilds, 2);
        QCOMPARE(watcherBuilds, 2);
        QVERIFY(subscription.read() != first);
        QCOMPARE(container.read(sessionProvider), signedOut);
    }

    void aReplacedNotifierNoLongerDrivesTheEntry()
    {
        ProviderContainer container;
        int told = 0;
        auto subscription = container.listen(sessionProvider, [&told](const SessionState &) { ++told; });
        const auto old = container.read(sessionProvider.notifier());
        container.invalidate(sessionProvider);
        settleInStateNotifierProvider();
        // Forgets anything the rebuild itself reported, so that a call from the old notifier is
        // the one thing left to count.
        told = 0;
        old->signIn(QStringLiteral("Awa"));
        QCOMPARE(told, 0);
        QCOMPARE(container.read(sessionProvider), signedOut);
    }

    void stateProviderIsSetThroughItsController()
    {
        ProviderContainer container;
        QList<int> seen;
        auto subscription = container.listen(counterProvider, [&seen](int value) { seen.append(value); });
        QCOMPARE(subscription.read(), 10);
        const auto controller = container.read(counterProvider.notifier());
        controller->setState(11);
        // The function gets the state set just before, 11, and returns 22; the listener hears both
        // steps, but not the initial 10.
        controller->update([](int value) { return value * 2; });
        QCOMPARE(seen, (QList<int>{11, 22}));
        QCOMPARE(container.read(counterProvider), 22);
    }
};

KELZA_TEST_GUILESS_MAIN(TestStateNotifierProvider)
#include "tst_state_notifier_provider.moc"
