/*
 * Checks the streams on their own and then as the source of a StreamProvider. The first tests push
 * values and errors through a StreamController or a Qt signal and look at who hears them,
 * including listeners that cancel or throw during delivery. The later ones override sourceProvider
 * with a controller on the test's stack, so values added there travel through the provider and
 * reach the container's listener as AsyncValue. The controller is declared before the container in
 * those tests, so it outlives the entries that listen to it.
 */
#include "platform/providers/providers.h"
#include "support/shown_error.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTest>

#include <stdexcept>

using namespace kelza;

namespace {

class Emitter : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void valueChanged(int value);
};

// Lets disposals and rebuilds that wait for the event loop finish; one turn may post work for the
// next, hence several.
void settle()
{
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

// Holds a plain pointer and owns nothing. The create function throws, so a test that forgets the
// override fails instead of waiting on a stream that delivers nothing.
inline const Provider<StreamController<int> *> sourceProvider{
    [](Ref &) -> StreamController<int> * { throw std::logic_error("the test overrides the source"); }};

// autoDispose drops the entry once nobody listens, and with it the subscription to the source.
inline const StreamProvider<int> numbersProvider{autoDispose,
                                                 [](Ref &ref) { return ref.watch(sourceProvider)->stream(); }};

inline const StateProvider<int> factorProvider{[](Ref &) { return 1; }};

inline const StreamProvider<int> scaledProvider{[](Ref &ref) {
    // Watching the factor ties the stream to it: a new factor runs this function again and yields
    // a new mapped stream. The lambda below keeps the factor of its own build.
    const int factor = ref.watch(factorProvider);
    return ref.watch(sourceProvider)->stream().map([factor](int value) { return value * factor; });
}};

} // namespace

class TestStreamProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controllerDeliversLaterValuesToCurrentListeners()
    {
        StreamController<int> controller;
        // Nobody listens yet, so this value is lost; the controller doesn't keep it for the
        // listeners that come later.
        controller.add(1);
        QList<int> first;
        QList<int> second;
        Subscription a = controller.stream().listen([&first](int value) { first.append(value); });
        controller.add(2);
        Subscription b = controller.stream().listen([&second](int value) { second.append(value); });
        controller.add(3);
        a.cancel();
        controller.add(4);
        QCOMPARE(first, (QList<int>{2, 3}));
        QCOMPARE(second, (QList<int>{3, 4}));
        // Overwriting the subscription with an empty one ends it just as cancel() does, which
        // leaves the controller without listeners.
        b = Subscription();
        QVERIFY(!controller.hasListener());
    }

    void aListenerCancelledDuringDeliveryIsNotCalled()
    {
        StreamController<int> controller;
        // Declared ahead of the first listener, whose lambda refers to it, and filled in only
        // after that listener is registered.
        Subscription second;
        int secondCalls = 0;
        Subscription first = controller.stream().listen([&second](int) { second.cancel(); });
        second = controller.stream().listen([&secondCalls](int) { ++secondCalls; });
        // Listeners are called in the order they registered, so the first cancels the second
        // before its turn. The count would be 1 if a cancellation took effect only from the next
        // value on.
        controller.add(1);
        QCOMPARE(secondCalls, 0);
    }

    void aListenerThatThrowsIsLoggedAndTheOthersAreTold()
    {
        StreamController<int> controller;
        QList<int> values;
        QList<int> errors;
        // Both callbacks throw, one for values and one for errors, so both ways of delivery are
        // tried.
        Subscription throwing =
            controller.stream().listen([](int) { throw std::runtime_error("listener"); },
                                       [](std::exception_ptr) { throw std::runtime_error("listener"); });
        Subscription after = controller.stream().listen([&values](int value) { values.append(value); },
                                                        [&errors](std::exception_ptr) { errors.append(1); });
        // Has to be set up before the message appears. It also makes the test fail if the warning
        // doesn't come, so it checks the logging as well.
        QTest::ignoreMessage(QtWarningMsg, "kelza: a stream listener threw std::runtime_error");
        controller.add(3);
        QTest::ignoreMessage(QtWarningMsg, "kelza: a stream listener threw std::runtime_error");
        controller.addError(std::make_exception_ptr(std::runtime_error("source")));
        QCOMPARE(values, QList<int>{3});
        QCOMPARE(errors, QList<int>{1});

        // The same through a state notifier: setState() returns, and its provider follows.
        ProviderContainer container;
        auto factor = container.read(factorProvider.notifier());
        Subscription throwingOnChange = factor->changes().listen([](int) { throw std::logic_error("listener"); });
        QTest::ignoreMessage(QtWarningMsg, "kelza: a stream listener threw std::logic_error");
        factor->setState(4);
        QCOMPARE(container.read(factorProvider), 4);
    }

    void mapConvertsAndTurnsThrowsIntoErrors()
    {
        StreamController<int> controller;
        const Stream<QString> texts = controller.stream().map([](int value) {
            // With 4, -1 and 5 the middle value goes to the error callback, and the 5 still
            // arrives because an error doesn't end the subscription.
            if (value < 0)
                throw std::invalid_argument("négatif");
            return QString::number(value);
        });
        QStringList seen;
        QStringList errors;
        const Subscription subscription = texts.listen([&seen](const QString &text) { seen.append(text); },
                                                       [&errors](std::exception_ptr error) {
                                                           // An exception_ptr gives no access to its message,
                                                           // so it is thrown again to read what().
                                                           try {
                                                               std::rethrow_exception(error);
                                                           } catch (const std::exception &e) {
                                                               errors.append(QString::fromUtf8(e.what()));
                                                           }
                                                       });
        controller.add(4);
        controller.add(-1);
        controller.add(5);
        QCOMPARE(seen, (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
        QCOMPARE(errors, QStringList{QStringLiteral("négatif")});
    }

    void signalStreamFollowsEmissionsWhileSubscribed()
    {
        Emitter emitter;
        QList<int> seen;
        Subscription subscription =
            Stream<int>::fromSignal(&emitter, &Emitter::valueChanged).listen([&seen](int value) {
                seen.append(value);
            });
        Q_EMIT emitter.valueChanged(1);
        subscription.cancel();
        Q_EMIT emitter.valueChanged(2);
        QCOMPARE(seen, QList<int>{1});
    }

    void streamProviderHoldsTheLatestValueOrError()
    {
        StreamController<int> source;
        ProviderContainer container;
        container.overrideWith(sourceProvider, &source);
        QList<AsyncValue<int>> seen;
        auto subscription =
            container.listen(numbersProvider, [&seen](const AsyncValue<int> &value) { seen.append(value); });
        // The source has delivered nothing so far; its stream being there doesn't make the entry
        // data.
        QVERIFY(subscription.read().isLoading());

        source.add(1);
        source.add(2);
        source.addError(std::make_exception_ptr(test::ShownError{QStringLiteral("base illisible")}));
        // One call each for 1, 2 and the error. The loading state that was there before isn't
        // among them.
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[1].value(), 2);
        QCOMPARE(seen[2].errorMessage(), QStringLiteral("base illisible"));
    }

    void streamIsReleasedWhenTheEntryIsDisposed()
    {
        StreamController<int> source;
        ProviderContainer container;
        container.overrideWith(sourceProvider, &source);
        auto subscription = container.listen(numbersProvider, [](const AsyncValue<int> &) {});
        QVERIFY(source.hasListener());
        subscription.close();
        // Gives the loop its turns first, so the test doesn't rely on the entry going away inside
        // close().
        settle();
        // Asks with contains(), since a read would build the entry again.
        QVERIFY(!container.contains(numbersProvider));
        QVERIFY(!source.hasListener());
    }

    void rebuiltStreamKeepsItsDataUntilTheNewStreamDelivers()
    {
        StreamController<int> source;
        ProviderContainer container;
        container.overrideWith(sourceProvider, &source);
        auto subscription = container.listen(scaledProvider, [](const AsyncValue<int> &) {});
        source.add(3);
        QCOMPARE(subscription.read().value(), 3);

        container.read(factorProvider.notifier())->setState(10);
        // The rebuild listens to the source through a new stream with factor 10, which has no
        // value of its own yet.
        settle();
        const AsyncValue<int> reloading = subscription.read();
        QVERIFY(reloading.isReloading());
        // Still the 3 from the stream with factor 1. It isn't scaled again to 30; the new factor
        // first shows in 4 * 10 = 40 below.
        QCOMPARE(reloading.value(), 3);

        source.add(4);
        QCOMPARE(subscription.read().value(), 40);
        QVERIFY(!subscription.read().isLoading());
    }
};

KELZA_TEST_GUILESS_MAIN(TestStreamProvider)
#include "tst_stream_provider.moc"
