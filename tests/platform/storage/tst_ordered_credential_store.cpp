#include "platform/storage/ordered_credential_store.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QHash>
#include <QStringList>
#include <QTest>

#include <memory>

using namespace kelza;
using namespace kelza::test;

namespace {

// A store whose every operation waits until the test ends it (a keyring asking the user),
// and tells when each starts and ends.
class GatedStore final : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await pass(QStringLiteral("read ") + key);
        co_return m_entries.contains(key) ? std::optional(m_entries.value(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await pass(QStringLiteral("write ") + key);
        m_entries.insert(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        co_await pass(QStringLiteral("remove ") + key);
        m_entries.remove(key);
    }

    // Ends the operation that has run longest, in failure when `fails`.
    void endOldest(bool fails = false)
    {
        m_fails = fails;
        m_gates.takeFirst()->completeAll();
    }
    qsizetype running() const { return m_gates.size(); }
    const QStringList &events() const { return m_events; }
    const QHash<QString, QString> &entries() const { return m_entries; }

private:
    QCoro::Task<> pass(QString operation)
    {
        m_events.append(QStringLiteral("start ") + operation);
        const auto gate = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
        m_gates.append(gate);
        co_await gate->sleep(std::chrono::seconds(1));
        m_events.append(QStringLiteral("end ") + operation);
        if (m_fails)
            throw CredentialStoreError("refused");
    }

    QList<std::shared_ptr<VirtualSleeper>> m_gates;
    QStringList m_events;
    QHash<QString, QString> m_entries;
    bool m_fails = false;
};

template<typename T>
std::shared_ptr<test::detail::TaskBox<T>> startInLine(QCoro::Task<T> task)
{
    auto box = std::make_shared<test::detail::TaskBox<T>>();
    test::detail::captureOutcome(std::move(task), box);
    return box;
}

} // namespace

class TestOrderedCredentialStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void operationsReachTheStoreInTheOrderAsked_data()
    {
        QTest::addColumn<bool>("firstFails");
        QTest::newRow("the first one succeeds") << false;
        QTest::newRow("the first one fails") << true;
    }

    // Each operation starts once the one before has ended, well or not; each caller gets its
    // own operation's outcome.
    void operationsReachTheStoreInTheOrderAsked()
    {
        QFETCH(bool, firstFails);
        GatedStore store;
        OrderedCredentialStore ordered(store);

        auto writing = startInLine(ordered.write(QStringLiteral("token"), QStringLiteral("t-1")));
        auto removing = startInLine(ordered.remove(QStringLiteral("token")));
        auto reading = startInLine(ordered.read(QStringLiteral("token")));
        QCOMPARE(store.events(), QStringList{QStringLiteral("start write token")});

        store.endOldest(firstFails);
        QVERIFY(writing->done);
        QCOMPARE(writing->outcome.threw<CredentialStoreError>(), firstFails);
        QCOMPARE(store.events(),
                 (QStringList{QStringLiteral("start write token"), QStringLiteral("end write token"),
                              QStringLiteral("start remove token")}));
        QVERIFY(!removing->done);

        store.endOldest();
        QVERIFY(removing->done);
        QVERIFY(removing->outcome.succeeded());
        QCOMPARE(store.events().constLast(), QStringLiteral("start read token"));

        store.endOldest();
        QVERIFY(reading->done);
        QCOMPARE(reading->outcome.get(), std::nullopt);
        QVERIFY(store.entries().isEmpty());

        // With nothing going on, the next operation starts at once.
        auto again = startInLine(ordered.write(QStringLiteral("token"), QStringLiteral("t-2")));
        QCOMPARE(store.running(), 1);
        store.endOldest();
        QVERIFY(again->done);
        QCOMPARE(store.entries().value(QStringLiteral("token")), QStringLiteral("t-2"));
    }

    // An operation still going when the ordered store goes ends, and hands its turn over, as
    // if it were there.
    void operationsOutliveTheOrderedStore()
    {
        GatedStore store;
        auto ordered = std::make_unique<OrderedCredentialStore>(store);
        auto writing = startInLine(ordered->write(QStringLiteral("token"), QStringLiteral("t-1")));
        auto removing = startInLine(ordered->remove(QStringLiteral("token")));
        ordered.reset();

        store.endOldest();
        QVERIFY(writing->done);
        store.endOldest();
        QVERIFY(removing->done);
        QVERIFY(store.entries().isEmpty());
    }
};

KELZA_TEST_GUILESS_MAIN(TestOrderedCredentialStore)
#include "tst_ordered_credential_store.moc"
