#include "platform/providers/providers.h"
#include "support/shown_error.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <coroutine>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

using namespace kelza;

namespace {

// A server stand-in: every fetch waits until the test answers it.
class ContainerBackend : public QObject
{
    Q_OBJECT
public:
    int fetches = 0;
    QList<int> keysFetched;

    QCoro::Task<int> fetch(int key)
    {
        ++fetches;
        keysFetched.append(key);
        const int value = co_await qCoro(this, &ContainerBackend::answered);
        if (value < 0)
            throw test::ShownError{QStringLiteral("Serveur injoignable")};
        co_return value;
    }

    // Completes every pending fetch with `value`; a negative value fails them.
    void answer(int value) { Q_EMIT answered(value); }

Q_SIGNALS:
    void answered(int value);
};

// Lets the queued deliveries, flushes and disposal checks run.
void settleInProviderContainer()
{
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

struct Query
{
    QString text;
    int page = 1;
    bool operator==(const Query &) const = default;
};
size_t qHash(const Query &query, size_t seed = 0)
{
    return qHashMulti(seed, query.text, query.page);
}

inline const Provider<ContainerBackend *> backendProvider{
    [](Ref &) -> ContainerBackend * { throw std::logic_error("the test overrides the backend"); }};

inline const FutureProvider<int> answerProvider{[](Ref &ref) { return ref.watch(backendProvider)->fetch(0); }};

inline const FutureProvider<int> autoAnswerProvider{autoDispose,
                                                    [](Ref &ref) { return ref.watch(backendProvider)->fetch(0); }};

inline const FutureProviderFamily<int, Query> searchProvider{
    autoDispose, [](Ref &ref, Query query) { return ref.watch(backendProvider)->fetch(query.page); }};

int builds = 0;
QStringList disposals;

inline const Provider<int> countedProvider{[](Ref &ref) {
    ++builds;
    ref.onDispose([] { disposals.append(QStringLiteral("counted")); });
    return 7;
}};

inline const StateProvider<int> baseProvider{[](Ref &) { return 1; }};

inline const Provider<int> doubledProvider{[](Ref &ref) {
    ++builds;
    return ref.watch(baseProvider) * 2;
}};

inline const Provider<int> autoCountedProvider{autoDispose, [](Ref &ref) {
                                                   ++builds;
                                                   ref.onDispose([] { disposals.append(QStringLiteral("auto")); });
                                                   return 3;
                                               }};

Ref *lastRef = nullptr;

inline const Provider<int> selfInvalidatingProvider{[](Ref &ref) {
    lastRef = &ref;
    return ++builds;
}};

inline const FutureProvider<int> sumProvider{[](Ref &ref) -> QCoro::Task<int> {
    ContainerBackend *backend = ref.watch(backendProvider);
    const int answer = co_await backend->fetch(0);
    co_return answer + ref.read(countedProvider);
}};

inline const Provider<QList<int>> doublingLogProvider{[](Ref &ref) {
    auto log = std::make_shared<QList<int>>();
    ref.listen(baseProvider, [log](int value) { log->append(value * 2); });
    ref.onDispose([log] { disposals.append(QString::number(log->size())); });
    return QList<int>{};
}};

inline const Provider<int> plusOneProvider{[](Ref &ref) { return ref.watch(baseProvider) + 1; }};
inline const Provider<int> tenTimesProvider{[](Ref &ref) { return ref.watch(plusOneProvider) * 10; }};
inline const Provider<int> hundredTimesProvider{[](Ref &ref) { return ref.watch(tenTimesProvider) * 10; }};
inline const StateProvider<int> otherProvider{[](Ref &) { return 0; }};

inline const Provider<int> pairProvider{[](Ref &ref) {
    ++builds;
    return ref.watch(tenTimesProvider) * 100 + ref.watch(otherProvider);
}};

// Runs once, in the middle of the next build of hookedProvider.
std::function<void()> buildHook;

inline const Provider<int> hookedProvider{[](Ref &ref) {
    const int value = ref.watch(baseProvider);
    if (const auto hook = std::exchange(buildHook, {}))
        hook();
    ref.onDispose([] {});
    return value;
}};

// A thread of its own, that resumes the coroutine awaiting it once the test lets it go.
struct OtherThread
{
    std::promise<void> go;
    std::thread thread;

    struct Awaiter
    {
        OtherThread *hop;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter)
        {
            hop->thread = std::thread([waiter, started = hop->go.get_future()] {
                started.wait();
                waiter.resume();
            });
        }
        void await_resume() const noexcept { }
    };
};

QCoro::Task<int> answerOn(std::shared_ptr<OtherThread> hop, int value)
{
    OtherThread::Awaiter awaiter{hop.get()};
    co_await awaiter;
    co_return value;
}

} // namespace

class TestProviderContainer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        builds = 0;
        buildHook = {};
        disposals.clear();
    }

    void keptProviderIsBuiltOnce()
    {
        ProviderContainer container;
        QCOMPARE(container.read(countedProvider), 7);
        auto subscription = container.listen(countedProvider, [](int) {});
        subscription.close();
        settleInProviderContainer();
        QCOMPARE(container.read(countedProvider), 7);
        QCOMPARE(builds, 1);
        QVERIFY(disposals.isEmpty());
    }

    void equalFamilyKeysShareOneEntry()
    {
        ContainerBackend backend;
        ProviderContainer container;
        container.overrideWith(backendProvider, &backend);

        auto first = container.listen(searchProvider({QStringLiteral("lion"), 2}), [](const AsyncValue<int> &) {});
        auto same = container.listen(searchProvider({QStringLiteral("lion"), 2}), [](const AsyncValue<int> &) {});
        QCOMPARE(backend.fetches, 1);

        auto other = container.listen(searchProvider({QStringLiteral("lion"), 3}), [](const AsyncValue<int> &) {});
        QCOMPARE(backend.fetches, 2);
        QCOMPARE(backend.keysFetched, (QList<int>{2, 3}));

        backend.answer(5);
        settleInProviderContainer();
        QCOMPARE(same.read().value(), 5);
        QVERIFY(container.contains(searchProvider({QStringLiteral("lion"), 3})));
    }

    void futureGoesFromLoadingToDataOrError_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QString>("message");
        QTest::newRow("data") << 42 << true << QString();
        QTest::newRow("error") << -1 << false << QStringLiteral("Serveur injoignable");
    }

    void futureGoesFromLoadingToDataOrError()
    {
        QFETCH(int, answer);
        QFETCH(bool, hasValue);
        QFETCH(QString, message);
        ContainerBackend backend;
        ProviderContainer container;
        container.overrideWith(backendProvider, &backend);

        const AsyncValue<int> loading = container.read(answerProvider);
        QVERIFY(loading.isLoading());
        QVERIFY(!loading.hasValue() && !loading.hasError() && !loading.isReloading());

        backend.answer(answer);
        settleInProviderContainer();
        const AsyncValue<int> done = container.read(answerProvider);
        QVERIFY(!done.isLoading());
        QCOMPARE(done.hasValue(), hasValue);
        QCOMPARE(done.hasError(), !hasValue);
        QCOMPARE(done.errorMessage(), message);
        if (hasValue)
            QCOMPARE(done.value(), answer);
        QCOMPARE(backend.fetches, 1);
    }

    void invalidatingAListenedFutureRefetchesOnceKeepingItsData()
    {
        ContainerBackend backend;
        ProviderContainer container;
        container.overrideWith(backendProvider, &backend);
        QList<AsyncValue<int>> seen;
        auto subscription =
            container.listen(answerProvider, [&seen](const AsyncValue<int> &value) { seen.append(value); });
        backend.answer(1);
        settleInProviderContainer();
        seen.clear();

        container.invalidate(answerProvider);
        container.invalidate(answerProvider);
        settleInProviderContainer();
        QCOMPARE(backend.fetches, 2);
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].isLoading());
        QVERIFY(seen[0].isReloading());
        QCOMPARE(seen[0].value(), 1);

        backend.answer(2);
        settleInProviderContainer();
        QCOMPARE(seen.size(), 2);
        QVERIFY(!seen[1].isLoading());
        QCOMPARE(seen[1].value(), 2);
        QCOMPARE(backend.fetches, 2);
    }

    void aHandleReadKeepsTheEntryItBringsUpToDate()
    {
        ContainerBackend backend;
        ProviderContainer container;
        container.overrideWith(backendProvider, &backend);
        bool leave = false;
        ProviderSubscription<AsyncValue<int>> subscription;
        subscription = container.listen(answerProvider, [&](const AsyncValue<int> &) {
            if (!std::exchange(leave, false))
                return;
            subscription.close();
            container.invalidate(answerProvider);
        });
        backend.answer(1);
        settleInProviderContainer();
        container.invalidate(answerProvider);
        // Told at the end of the rebuild the read makes, the listener leaves and invalidates the
        // entry nobody listens to any more: the read still holds it, so it builds again.
        leave = true;
        const AsyncValue<int> read = subscription.read();
        QVERIFY(read.isReloading());
        QCOMPARE(read.value(), 1);
        QVERIFY(container.contains(answerProvider));
        QCOMPARE(backend.fetches, 3);
        backend.answer(2);
        settleInProviderContainer();
        QCOMPARE(container.read(answerProvider).value(), 2);
        QCOMPARE(backend.fetches, 3);
    }

    void invalidatingAnUnlistenedEntryDropsIt()
    {
        ProviderContainer container;
        container.read(countedProvider);
        container.invalidate(countedProvider);
        QVERIFY(!container.contains(countedProvider));
        QCOMPARE(disposals, QStringList{QStringLiteral("counted")});
        QCOMPARE(container.read(countedProvider), 7);
        QCOMPARE(builds, 2);
    }

    void lateResultAfterDisposalIsDropped()
    {
        ContainerBackend backend;
        ProviderContainer container;
        container.overrideWith(backendProvider, &backend);
        int changes = 0;
        auto subscription = container.listen(autoAnswerProvider, [&changes](const AsyncValue<int> &) { ++changes; });
        subscription.close();
        settleInProviderContainer();
        QVERIFY(!container.contains(autoAnswerProvider));

        backend.answer(9);
        settleInProviderContainer();
        QCOMPARE(changes, 0);
        QVERIFY(!container.contains(autoAnswerProvider));
        // A new entry starts over.
        QVERIFY(container.read(autoAnswerProvider).isLoading());
        QCOMPARE(backend.fetches, 2);
        backend.answer(0);
        settleInProviderContainer();
    }

    void autoDisposeOneTurnAfterTheLastListener()
    {
        ProviderContainer container;
        auto subscription = container.listen(autoCountedProvider, [](int) {});
        subscription.close();
        QVERIFY(container.contains(autoCountedProvider));
        QVERIFY(disposals.isEmpty());

        QCoreApplication::processEvents();
        QVERIFY(!container.contains(autoCountedProvider));
        QCOMPARE(disposals, QStringList{QStringLiteral("auto")});
        settleInProviderContainer();
        QCOMPARE(disposals, QStringList{QStringLiteral("auto")});
    }

    void autoDisposeEntryKeptWhenListenedAgainInTheSameTurn()
    {
        ProviderContainer container;
        auto subscription = container.listen(autoCountedProvider, [](int) {});
        subscription.close();
        subscription = container.listen(autoCountedProvider, [](int) {});
        settleInProviderContainer();
        QVERIFY(container.contains(autoCountedProvider));
        QVERIFY(disposals.isEmpty());
        QCOMPARE(builds, 1);
    }

    void autoDisposeEntryReadWithoutListenerLastsOneTurn()
    {
        ProviderContainer container;
        QCOMPARE(container.read(autoCountedProvider), 3);
        QVERIFY(container.contains(autoCountedProvider));
        settleInProviderContainer();
        QVERIFY(!container.contains(autoCountedProvider));
        QCOMPARE(disposals.size(), 1);
    }

    void dependentRecomputesWhenItsDependencyChanges()
    {
        ProviderContainer container;
        QList<int> seen;
        auto subscription = container.listen(doubledProvider, [&seen](int value) { seen.append(value); });
        QCOMPARE(subscription.read(), 2);

        container.read(baseProvider.notifier())->setState(5);
        settleInProviderContainer();
        QCOMPARE(seen, QList<int>{10});

        container.invalidate(baseProvider);
        settleInProviderContainer();
        QCOMPARE(seen, (QList<int>{10, 2}));
        QCOMPARE(builds, 3);
    }

    void reloadAfterAnErrorStartsFromPlainLoading()
    {
        ContainerBackend backend;
        ProviderContainer container;
        container.overrideWith(backendProvider, &backend);
        auto subscription = container.listen(answerProvider, [](const AsyncValue<int> &) {});
        backend.answer(-1);
        settleInProviderContainer();
        QVERIFY(subscription.read().hasError());

        container.invalidate(answerProvider);
        settleInProviderContainer();
        const AsyncValue<int> retrying = subscription.read();
        QVERIFY(retrying.isLoading());
        QVERIFY(!retrying.isReloading() && !retrying.hasError() && !retrying.hasValue());
        backend.answer(0);
        settleInProviderContainer();
    }

    void aFailedReloadStillCarriesTheLastData()
    {
        ContainerBackend backend;
        ProviderContainer container;
        container.overrideWith(backendProvider, &backend);
        auto subscription = container.listen(answerProvider, [](const AsyncValue<int> &) {});
        backend.answer(5);
        settleInProviderContainer();

        container.invalidate(answerProvider);
        settleInProviderContainer();
        backend.answer(-1);
        settleInProviderContainer();
        const AsyncValue<int> failed = subscription.read();
        QVERIFY(failed.hasError() && !failed.hasValue());
        QVERIFY(failed.previousValue());
        QCOMPARE(*failed.previousValue(), 5);

        // Retried and failed again: still carried; then a success replaces it.
        container.invalidate(answerProvider);
        settleInProviderContainer();
        QVERIFY(!subscription.read().hasValue());
        QCOMPARE(*subscription.read().previousValue(), 5);
        backend.answer(-1);
        settleInProviderContainer();
        QCOMPARE(*subscription.read().previousValue(), 5);
        container.invalidate(answerProvider);
        settleInProviderContainer();
        backend.answer(6);
        settleInProviderContainer();
        QCOMPARE(subscription.read().value(), 6);
        QCOMPARE(subscription.read().previousValue(), nullptr);
    }

    void aFirstFailureCarriesNoData()
    {
        ContainerBackend backend;
        ProviderContainer container;
        container.overrideWith(backendProvider, &backend);
        auto subscription = container.listen(answerProvider, [](const AsyncValue<int> &) {});
        backend.answer(-1);
        settleInProviderContainer();
        QVERIFY(subscription.read().hasError());
        QCOMPARE(subscription.read().previousValue(), nullptr);
    }

    void invalidateSelfRebuildsAListenedEntry()
    {
        ProviderContainer container;
        QList<int> seen;
        auto subscription = container.listen(selfInvalidatingProvider, [&seen](int value) { seen.append(value); });
        lastRef->invalidateSelf();
        QVERIFY(seen.isEmpty());
        settleInProviderContainer();
        QCOMPARE(seen, QList<int>{2});
    }

    void aFutureUsesItsRefAfterAwaitingOnlyWhileItsBuildStands()
    {
        ContainerBackend backend;
        ProviderContainer container;
        container.overrideWith(backendProvider, &backend);
        QList<AsyncValue<int>> seen;
        auto subscription =
            container.listen(sumProvider, [&seen](const AsyncValue<int> &value) { seen.append(value); });
        container.invalidate(sumProvider);
        settleInProviderContainer();
        QCOMPARE(backend.fetches, 2);

        // Both fetches complete: the replaced one fails on its stale Ref and is dropped.
        backend.answer(1);
        settleInProviderContainer();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.last().value(), 8);
        QVERIFY(!seen.last().hasError());
    }

    void refListenFollowsChangesUntilItsBuildEnds()
    {
        ProviderContainer container;
        auto subscription = container.listen(doublingLogProvider, [](const QList<int> &) {});
        const auto setBase = [&container](int value) { container.read(baseProvider.notifier())->setState(value); };
        setBase(2);
        setBase(3);
        container.invalidate(doublingLogProvider);
        settleInProviderContainer();
        setBase(4);
        container.invalidate(doublingLogProvider);
        settleInProviderContainer();
        setBase(5);
        // The first build saw two changes, the second one, the third none yet.
        QCOMPARE(disposals, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    }

    void contextSubscriptionEndsWithItsObject()
    {
        ProviderContainer container;
        auto screen = std::make_unique<QObject>();
        int calls = 0;
        auto subscription = container.listen(screen.get(), autoCountedProvider, [&calls](int) { ++calls; });
        screen.reset();
        QVERIFY(!subscription.isActive());
        container.invalidate(autoCountedProvider);
        settleInProviderContainer();
        QCOMPARE(calls, 0);
        QVERIFY(!container.contains(autoCountedProvider));
        QCOMPARE(disposals, QStringList{QStringLiteral("auto")});
        subscription.close();
    }

    void contextSubscriptionIsToldWhileItsObjectLives()
    {
        ProviderContainer container;
        QObject screen;
        QList<int> seen;
        auto subscription = container.listen(&screen, doubledProvider, [&seen](int value) { seen.append(value); });
        container.read(baseProvider.notifier())->setState(4);
        settleInProviderContainer();
        QCOMPARE(seen, QList<int>{8});
        QCOMPARE(subscription.read(), 8);
    }

    void readsAreCurrentTwoLevelsDown()
    {
        ProviderContainer container;
        QCOMPARE(container.read(tenTimesProvider), 20);
        auto subscription = container.listen(tenTimesProvider, [](int) {});

        container.read(baseProvider.notifier())->setState(5);
        QCOMPARE(container.read(tenTimesProvider), 60);
        container.read(baseProvider.notifier())->setState(6);
        QCOMPARE(subscription.read(), 70);
        container.read(baseProvider.notifier())->setState(7);
        // A new dependent is built from the current value.
        QCOMPARE(container.read(hundredTimesProvider), 800);
    }

    void dependentsBuildOnceFromConsistentInputs()
    {
        ProviderContainer container;
        QList<int> seen;
        auto subscription = container.listen(pairProvider, [&seen](int value) { seen.append(value); });
        QCOMPARE(subscription.read(), 2000);
        QCOMPARE(builds, 1);

        container.read(otherProvider.notifier())->setState(2);
        container.read(baseProvider.notifier())->setState(5);
        settleInProviderContainer();
        QCOMPARE(seen, QList<int>{6002});
        QCOMPARE(builds, 2);
    }

    void aDependencyFirstWatchedInARebuildOutlivesItsDependent()
    {
        QStringList order;
        {
            ProviderContainer container;
            const StateProvider<bool> useLate{[](Ref &) { return false; }};
            const Provider<int> late{[&order](Ref &ref) {
                ref.onDispose([&order] { order.append(QStringLiteral("late")); });
                return 1;
            }};
            const Provider<int> watcher{[&order, &useLate, &late](Ref &ref) {
                ref.onDispose([&order] { order.append(QStringLiteral("watcher")); });
                return ref.watch(useLate) ? ref.watch(late) : 0;
            }};
            QCOMPARE(container.read(watcher), 0);
            container.read(useLate.notifier())->setState(true);
            QCOMPARE(container.read(watcher), 1);
            order.clear();
        }
        QCOMPARE(order, (QStringList{QStringLiteral("watcher"), QStringLiteral("late")}));
    }

    void anOnDisposeCallbackUsingItsRefGetsTheError()
    {
        bool refused = false;
        {
            ProviderContainer container;
            const Provider<int> provider{[&refused](Ref &ref) {
                ref.onDispose([&ref, &refused] {
                    try {
                        ref.read(countedProvider);
                    } catch (const std::logic_error &) {
                        refused = true;
                    }
                });
                return 1;
            }};
            container.read(provider);
        }
        QVERIFY(refused);
    }

    void aSubscriptionReadDuringItsOwnBuildIsRefused()
    {
        ProviderContainer container;
        auto subscription = container.listen(hookedProvider, [](int) {});
        bool refused = false;
        buildHook = [&container, &subscription, &refused] {
            // Makes the building entry dirty, then reads it through its handle.
            container.read(baseProvider.notifier())->setState(9);
            try {
                subscription.read();
            } catch (const std::logic_error &) {
                refused = true;
            }
        };
        container.invalidate(hookedProvider);
        settleInProviderContainer();
        QVERIFY(refused);
        QCOMPARE(subscription.read(), 9);
    }

    void listenersAreNotToldOnceTheContainerIsDisposed()
    {
        ProviderContainer container;
        int toldAfter = 0;
        auto disposing = container.listen(baseProvider, [&container](int) { container.dispose(); });
        auto other = container.listen(baseProvider, [&toldAfter](int) { ++toldAfter; });
        container.read(baseProvider.notifier())->setState(2);
        QCOMPARE(toldAfter, 0);
    }

    void disposesEntriesInReverseCreationOrder()
    {
        QStringList order;
        {
            ProviderContainer container;
            const Provider<int> first{[&order](Ref &ref) {
                ref.onDispose([&order] { order.append(QStringLiteral("first")); });
                return 1;
            }};
            const Provider<int> second{[&order, &first](Ref &ref) {
                ref.onDispose([&order] { order.append(QStringLiteral("second")); });
                return ref.watch(first) + 1;
            }};
            const Provider<int> third{[&order](Ref &ref) {
                ref.onDispose([&order] { order.append(QStringLiteral("third")); });
                return 3;
            }};
            // `second` is read first but builds `first` while building: `first` is created before it.
            QCOMPARE(container.read(second), 2);
            QCOMPARE(container.read(third), 3);
            QVERIFY(order.isEmpty());
        }
        QCOMPARE(order, (QStringList{QStringLiteral("third"), QStringLiteral("second"), QStringLiteral("first")}));
    }

    void aContainerDisposedDuringABuildEndsThatBuildSafely_data()
    {
        QTest::addColumn<bool>("fromListener");
        QTest::newRow("a listener of what it watches") << true;
        QTest::newRow("an onDispose callback of what it watches") << false;
    }

    void aContainerDisposedDuringABuildEndsThatBuildSafely()
    {
        QFETCH(bool, fromListener);
        int builds = 0;
        int ended = 0;
        ProviderContainer container;
        const StateProvider<int> lower{[](Ref &) { return 1; }};
        const StateProvider<int> counter{[](Ref &) { return 0; }};
        const Provider<int> middle{[&](Ref &ref) {
            const int value = ref.watch(lower) * 2;
            if (!fromListener && value > 2)
                ref.onDispose([&container] { container.dispose(); });
            return value;
        }};
        const Provider<int> upper{[&](Ref &ref) {
            ++builds;
            ref.onDispose([&ended] { ++ended; });
            return ref.watch(middle) + ref.watch(counter);
        }};
        QCOMPARE(container.read(upper), 2);
        auto subscription = container.listen(middle, [&container, fromListener](int) {
            if (fromListener)
                container.dispose();
        });
        const auto readUpper = [&container, &upper] {
            try {
                container.read(upper);
            } catch (const std::logic_error &) {
                // The build of upper was cut short: its Ref refuses to go on.
            }
        };
        container.read(lower.notifier())->setState(5);
        readUpper();
        if (!fromListener) {
            // The build of middle replaced now disposes the container.
            container.read(lower.notifier())->setState(3);
            readUpper();
        }
        QVERIFY(!container.contains(upper));
        QCOMPARE(ended, builds);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, container.read(upper));
    }

    void anOnDisposeReadingItsOwnEntryDoesNotBuildItInItsTeardown_data()
    {
        QTest::addColumn<QString>("reads");
        QTest::newRow("its own entry") << "self";
        QTest::newRow("a provider that reads it") << "reader";
        QTest::newRow("and disposes the container") << "dispose";
    }

    void anOnDisposeReadingItsOwnEntryDoesNotBuildItInItsTeardown()
    {
        QFETCH(QString, reads);
        int builds = 0;
        int ended = 0;
        int refused = 0;
        ProviderContainer container;
        const Provider<int> *reader = nullptr;
        const ProviderFamily<int, int> member{[&](Ref &ref, int key) {
            ++builds;
            ref.onDispose([&, key] {
                ++ended;
                try {
                    if (reads == "dispose")
                        container.dispose();
                    else if (reads == "self")
                        container.read(member(key));
                    else
                        container.read(*reader);
                } catch (const std::logic_error &) {
                    ++refused;
                }
            });
            return ref.watch(baseProvider) + key;
        }};
        const Provider<int> readsMember{[&member](Ref &ref) { return ref.read(member(1)); }};
        reader = &readsMember;
        QList<int> seen;
        auto subscription = container.listen(member(1), [&seen](int value) { seen.append(value); });
        container.read(baseProvider.notifier())->setState(4);
        settleInProviderContainer();
        if (reads == "dispose") {
            QCOMPARE(builds, 1);
            QVERIFY(seen.isEmpty());
        } else {
            QCOMPARE(builds, 2);
            QCOMPARE(refused, 1);
            QCOMPARE(seen, QList<int>{5});
            QCOMPARE(subscription.read(), 5);
            subscription.close();
            container.dispose();
        }
        QCOMPARE(ended, builds);
    }

    void listenersAreToldOnceTheGraphIsConsistent()
    {
        ProviderContainer container;
        // `clamped` follows the source; its listener brings the source back under 4.
        const Provider<int> clamped{[](Ref &ref) { return ref.watch(baseProvider); }};
        const Provider<int> sum{[&clamped](Ref &ref) { return ref.watch(clamped) + ref.watch(baseProvider); }};
        QList<int> sumsSeenByClamp;
        auto clamp = container.listen(clamped, [&](int value) {
            if (value > 3)
                container.read(baseProvider.notifier())->setState(value - 3);
            sumsSeenByClamp.append(container.read(sum));
        });
        container.read(baseProvider.notifier())->setState(5);
        QList<int> sums;
        auto subscription = container.listen(sum, [&sums](int value) { sums.append(value); });
        // The source ends at 2: a consistent graph gives 2 + 2.
        QCOMPARE(container.read(sum), 4);
        QCOMPARE(subscription.read(), 4);
        // Told once sum was built, the listener of clamped reads it, as it stands after the change.
        QCOMPARE(sumsSeenByClamp, (QList<int>{4, 4}));
        settleInProviderContainer();
        QCOMPARE(container.read(sum), 4);
    }

    void theLastListenerToldSeesTheLastState()
    {
        ProviderContainer container;
        QList<int> first;
        QList<int> second;
        auto setter = container.listen(baseProvider, [&](int value) {
            first.append(value);
            if (value == 42)
                container.read(baseProvider.notifier())->setState(10);
        });
        auto follower = container.listen(baseProvider, [&second](int value) { second.append(value); });
        container.read(baseProvider.notifier())->setState(42);
        QCOMPARE(first, (QList<int>{42, 10}));
        QCOMPARE(second.last(), 10);
        QCOMPARE(container.read(baseProvider), 10);
    }

    void aListenerOrCallbackMayDestroyTheContainer_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("a listener during a flush") << "flush";
        QTest::newRow("a listener during a read") << "read";
        QTest::newRow("an onDispose callback while it disposes") << "dispose";
    }

    void aListenerOrCallbackMayDestroyTheContainer()
    {
        QFETCH(QString, when);
        auto container = std::make_unique<ProviderContainer>();
        const Provider<int> guarded{[&container, when](Ref &ref) {
            if (when == "dispose")
                ref.onDispose([&container] { container.reset(); });
            return ref.watch(doubledProvider) + 1;
        }};
        int told = 0;
        auto subscription = container->listen(guarded, [&container, &told](int) {
            ++told;
            container.reset();
        });
        auto other = container->listen(doubledProvider, [](int) {});
        container->read(baseProvider.notifier())->setState(3);
        if (when == "flush") {
            settleInProviderContainer();
        } else if (when == "read") {
            QCOMPARE(container->read(guarded), 7);
        } else {
            subscription.close();
            container->dispose();
        }
        QVERIFY(!container);
        QCOMPARE(told, when == "dispose" ? 0 : 1);
        QVERIFY(!subscription.isActive());
        settleInProviderContainer();
    }

    void aReadRefusedDuringABuildRecoversAtTheNextRead()
    {
        // As a first page reading the router while the router builds it.
        ProviderContainer container;
        int refused = 0;
        const Provider<int> *navigation = nullptr;
        const Provider<int> app{[&](Ref &) {
            try {
                container.read(*navigation);
            } catch (const std::logic_error &) {
                ++refused;
            }
            return 7;
        }};
        const Provider<int> watchesApp{[&app](Ref &ref) { return ref.watch(app); }};
        navigation = &watchesApp;
        QCOMPARE(container.read(app), 7);
        QCOMPARE(refused, 1);
        QCOMPARE(container.read(watchesApp), 7);
        QCOMPARE(container.read(app), 7);
    }

    void aWatchRefusedDuringABuildRecoversWhenTheWatchedEntryChanges()
    {
        ProviderContainer container;
        const Provider<int> *navigation = nullptr;
        const Provider<int> source{[&](Ref &ref) {
            const int value = ref.watch(baseProvider);
            try {
                container.read(*navigation);
            } catch (const std::logic_error &) {
                // Refused while navigation builds.
            }
            return value;
        }};
        const Provider<int> watchesSource{[&source](Ref &ref) { return ref.watch(source) * 10; }};
        navigation = &watchesSource;
        QList<int> seen;
        auto subscription = container.listen(watchesSource, [&seen](int value) { seen.append(value); });
        QCOMPARE(subscription.read(), 10);
        container.read(baseProvider.notifier())->setState(2);
        settleInProviderContainer();
        QCOMPARE(seen, QList<int>{20});
        QCOMPARE(subscription.read(), 20);
    }

    void anErrorTakenFromARefusedWatchRecoversWithIt()
    {
        // When `top` builds again, the onDispose of its previous build reads `reader`, whose chain
        // comes down to `low`, and low's watch of `top` is refused. `fallback` turns low's error
        // into a value, so `middle` goes on to watch `low`, which tries again and is refused again:
        // middle ends its build out of date, and `reader` takes middle's error as it stands.
        ProviderContainer container;
        const Provider<int> *reader = nullptr;
        const Provider<int> top{[&](Ref &ref) {
            ref.onDispose([&] {
                try {
                    container.read(*reader);
                } catch (const std::logic_error &) {
                    // Refused while top builds.
                }
            });
            return ref.watch(baseProvider);
        }};
        const Provider<int> low{[&top](Ref &ref) { return ref.watch(top) + 1; }};
        const Provider<int> fallback{[&low](Ref &ref) {
            try {
                return ref.watch(low) + 10;
            } catch (const std::logic_error &) {
                return -1;
            }
        }};
        const Provider<int> middle{[&](Ref &ref) { return ref.watch(fallback) + ref.watch(low); }};
        const Provider<int> readsMiddle{[&middle](Ref &ref) { return ref.watch(middle); }};
        reader = &readsMiddle;
        QCOMPARE(container.read(readsMiddle), 14);
        container.read(baseProvider.notifier())->setState(2);
        QCOMPARE(container.read(top), 2);
        // Once top is built, everything down to reader builds again from it, in the same turn.
        QCOMPARE(container.read(readsMiddle), 16);
        QCOMPARE(container.read(middle), 16);
        // Top's onDispose reads `reader` and the providers: dispose while they are still in scope.
        container.dispose();
    }

    void disposalKeepsItsOrderOverManyFamilyMembers()
    {
        QStringList order;
        {
            ProviderContainer container;
            const Provider<int> shared{[&order](Ref &ref) {
                ref.onDispose([&order] { order.append(QStringLiteral("shared")); });
                return 1;
            }};
            const ProviderFamily<int, int> member{[&](Ref &ref, int key) {
                ref.onDispose([&order, key] { order.append(QString::number(key)); });
                return ref.watch(shared) + key;
            }};
            const Provider<int> total{[&](Ref &ref) {
                ref.onDispose([&order] { order.append(QStringLiteral("total")); });
                return ref.watch(member(0)) + ref.watch(member(1));
            }};
            for (int key = 0; key < 4; ++key)
                container.read(member(key));
            container.read(total);
        }
        // total watches 0 and 1: it goes before them, although they were created earlier than 2 and 3.
        QCOMPARE(order, (QStringList{"total", "3", "2", "1", "0", "shared"}));
    }

    void aTaskEndingOnAnotherThreadIsSettledOnTheContainersThread()
    {
        auto hop = std::make_shared<OtherThread>();
        ProviderContainer container;
        const FutureProvider<int> remote{[hop](Ref &) { return answerOn(hop, 5); }};
        QList<QThread *> threads;
        QList<AsyncValue<int>> seen;
        auto subscription = container.listen(remote, [&](const AsyncValue<int> &value) {
            threads.append(QThread::currentThread());
            seen.append(value);
        });
        hop->go.set_value();
        hop->thread.join();
        settleInProviderContainer();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.last().value(), 5);
        QCOMPARE(threads, QList<QThread *>{QThread::currentThread()});
        QCOMPARE(subscription.read().value(), 5);
    }
};

KELZA_TEST_GUILESS_MAIN(TestProviderContainer)
#include "tst_provider_container.moc"
