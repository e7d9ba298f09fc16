/*
 * Checks that a refresh signal turns each stream event into one call per listener, in the order
 * they were added. Removal must take effect at once, even in the middle of a round, and the signal
 * must let go of the stream when it is destroyed.
 */
#include "router/router_refresh_signal.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

class TestRouterRefreshSignal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notifiesEveryListenerInOrderOnEveryEvent()
    {
        StreamController<int> events;
        RouterRefreshSignal signal(events.stream());
        QStringList calls;
        signal.addListener([&calls] { calls << "first"; });
        const auto second = signal.addListener([&calls] { calls << "second"; });
        QVERIFY(calls.isEmpty());

        events.add(1);
        events.add(1); // the same event again still notifies
        QCOMPARE(calls, QStringList({"first", "second", "first", "second"}));

        signal.removeListener(second);
        events.add(2);
        QCOMPARE(calls, QStringList({"first", "second", "first", "second", "first"}));
    }

    void listenerRemovedWhileNotifyingIsNotCalled()
    {
        StreamController<int> events;
        RouterRefreshSignal signal(events.stream());
        int laterCalls = 0;
        Listenable::ListenerId later = 0;
        // Captures the id by reference, since it is only known after the next addListener(); by
        // the time the event arrives it names the second listener.
        signal.addListener([&] { signal.removeListener(later); });
        later = signal.addListener([&] { ++laterCalls; });
        events.add(0);
        QCOMPARE(laterCalls, 0);
    }

    void stopsListeningWhenDestroyed()
    {
        StreamController<int> events;
        {
            // The inner block ends the signal before the controller, which can then still be asked
            // about listeners.
            RouterRefreshSignal signal(events.stream());
            QVERIFY(events.hasListener());
        }
        QVERIFY(!events.hasListener());
    }
};

KELZA_TEST_GUILESS_MAIN(TestRouterRefreshSignal)
#include "tst_router_refresh_signal.moc"
