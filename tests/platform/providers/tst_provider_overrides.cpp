/*
 * Checks how a ProviderContainer swaps out what a provider produces, either by a fixed value or by
 * another create function, for plain, future, state and family providers. Each test builds its own
 * container, installs its overrides and then reads, because overriding a provider that has already
 * been read throws. The providers at the top are constants shared between the tests, while an
 * override belongs to the container it was installed in.
 */
#include "platform/providers/providers.h"
#include "support/test_main.h"

#include <QObject>
#include <QString>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace kelza;

namespace {

struct Client
{
    QString name;
};

inline const Provider<std::shared_ptr<Client>> clientProvider{
    [](Ref &) { return std::make_shared<Client>(Client{QStringLiteral("réel")}); }};

// Reaches the client through watch(), so overriding clientProvider changes this greeting although
// greetingProvider itself keeps its create function.
inline const Provider<QString> greetingProvider{
    [](Ref &ref) { return QStringLiteral("Bonjour ") + ref.watch(clientProvider)->name; }};

inline const FutureProvider<int> scoreProvider{[](Ref &) -> QCoro::Task<int> { co_return 1; }};

inline const ProviderFamily<QString, qint64> labelProvider{
    [](Ref &, qint64 id) { return QStringLiteral("équipe %1").arg(id); }};

inline const StateProvider<int> overridePageProvider{[](Ref &) { return 1; }};

} // namespace

class TestProviderOverrides : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueOverrideReachesEveryWatcher()
    {
        ProviderContainer container;
        container.overrideWith(clientProvider, std::make_shared<Client>(Client{QStringLiteral("factice")}));
        QCOMPARE(container.read(greetingProvider), QStringLiteral("Bonjour factice"));
    }

    void factoryOverrideReplacesTheCreateFunction()
    {
        ProviderContainer container;
        container.overrideWith(greetingProvider, [](Ref &) { return QStringLiteral("Salut"); });
        QCOMPARE(container.read(greetingProvider), QStringLiteral("Salut"));
    }

    void futureOverrideByValueIsDataAtOnce()
    {
        ProviderContainer container;
        // A plain int takes the place of the coroutine, and the read below finds data without a
        // turn of the event loop.
        container.overrideWith(scoreProvider, 5);
        const AsyncValue<int> score = container.read(scoreProvider);
        QVERIFY(!score.isLoading());
        QCOMPARE(score.value(), 5);
    }

    void familyOverrideCoversEveryMemberAndAMemberOverrideOneOfThem()
    {
        ProviderContainer container;
        container.overrideWith(labelProvider, [](Ref &, qint64 id) { return QStringLiteral("fausse %1").arg(id); });
        // The member override wins for id 7, while id 3 still goes through the family's factory
        // and gives "fausse 3".
        container.overrideWith(labelProvider(7), QStringLiteral("la septième"));
        QCOMPARE(container.read(labelProvider(3)), QStringLiteral("fausse 3"));
        QCOMPARE(container.read(labelProvider(7)), QStringLiteral("la septième"));
    }

    void stateProviderOverrideSetsTheInitialState()
    {
        ProviderContainer container;
        container.overrideWith(overridePageProvider, 4);
        QCOMPARE(container.read(overridePageProvider), 4);
    }

    void overrideAfterTheFirstReadIsRefused()
    {
        ProviderContainer container;
        // The result doesn't matter: the read creates the entry, which makes the override below
        // come too late.
        container.read(greetingProvider);
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 container.overrideWith(greetingProvider, QStringLiteral("trop tard")));
    }

    void otherContainersAreUntouched()
    {
        ProviderContainer overridden;
        overridden.overrideWith(labelProvider(1), QStringLiteral("autre"));
        ProviderContainer plain;
        QCOMPARE(plain.read(labelProvider(1)), QStringLiteral("équipe 1"));
    }
};

KELZA_TEST_GUILESS_MAIN(TestProviderOverrides)
#include "tst_provider_overrides.moc"
