/*
 * Pins down the calling rules of ListenerList: callbacks run in the order they were added, a
 * change made inside a callback leaves the current round alone, and removal goes by registration,
 * not by callback.
 */
#include "core/network/listener_list.h"
#include "support/test_main.h"

#include <QStringList>
#include <QTest>

using kelza::ListenerList;

class TestListenerList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notifiesInRegistrationOrder();
    void changesDuringANotificationApplyFromTheNextOne();
    void removeTakesOnlyThatRegistration();
};

void TestListenerList::notifiesInRegistrationOrder()
{
    ListenerList list;
    QStringList calls;
    list.addListener([&calls] { calls << u"a"_qs; });
    list.addListener([&calls] { calls << u"b"_qs; });
    list.notifyListeners();
    QCOMPARE(calls, QStringList({u"a"_qs, u"b"_qs}));
}

void TestListenerList::changesDuringANotificationApplyFromTheNextOne()
{
    ListenerList list;
    QStringList calls;
    // Declared ahead of the first callback, which captures it by reference and reads it only when
    // notified, once the real identifier has been assigned.
    ListenerList::ListenerId second = 0;
    list.addListener([&] {
        calls << u"first"_qs;
        list.removeListener(second);
        list.addListener([&calls] { calls << u"added"_qs; });
    });
    second = list.addListener([&calls] { calls << u"second"_qs; });

    list.notifyListeners();
    QCOMPARE(calls, QStringList({u"first"_qs, u"second"_qs}));
    calls.clear();
    // The first callback adds one more listener in this round too. It has to wait as well, so
    // "added" is counted once, not twice.
    list.notifyListeners();
    QCOMPARE(calls.first(), u"first"_qs);
    QCOMPARE(calls.count(u"second"_qs), 0);
    QCOMPARE(calls.count(u"added"_qs), 1);
}

void TestListenerList::removeTakesOnlyThatRegistration()
{
    ListenerList list;
    int calls = 0;
    const auto callback = [&calls] { ++calls; };
    const ListenerList::ListenerId first = list.addListener(callback);
    list.addListener(callback);
    list.removeListener(first);
    // Removing an identifier twice must do nothing, and must not take the other registration of
    // the same callback.
    list.removeListener(first);
    list.notifyListeners();
    QCOMPARE(calls, 1);
    QCOMPARE(list.listenerCount(), 1);
}

KELZA_TEST_GUILESS_MAIN(TestListenerList)
#include "tst_listener_list.moc"
