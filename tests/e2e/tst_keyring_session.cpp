// A keyring that first asks the user (it has to be created) while the client signs in: the
// answer, given after the sign-in stopped waiting for it, decides whether the next start is
// signed in; a sign-out made before the answer leaves no token behind.

#include "client_session.h"

#include "features/auth/application/auth_providers.h"
#include "features/auth/data/auth_repository.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/home/presentation/widgets/user_footer.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/storage_providers.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Keeps a written secret only once the user answered its question, Continue or Cancel.
class AskingKeyring final : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_return m_entries.contains(key) ? std::optional(m_entries.value(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await m_question.sleep(std::chrono::seconds(1));
        if (m_cancelled)
            throw CredentialStoreError("cancelled");
        m_entries.insert(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        m_entries.remove(key);
        co_return;
    }

    bool asks() const { return m_question.pendingCount() > 0; }
    void answer(bool cancel)
    {
        m_cancelled = cancel;
        m_question.completeAll();
    }
    bool holds(const QString &key) const { return m_entries.contains(key); }

private:
    test::VirtualSleeper m_question{test::VirtualSleeper::Mode::Manual};
    QHash<QString, QString> m_entries;
    bool m_cancelled = false;
};

QAction *accountMenuAction(AppShell &shell, const QString &text)
{
    for (QAction *action : shell.sidebar()->footer()->accountMenu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TestKeyringSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void answerDecidesTheNextStart_data()
    {
        QTest::addColumn<bool>("cancels");
        QTest::addColumn<bool>("signsOutFirst");
        QTest::newRow("continue") << false << false;
        QTest::newRow("cancel") << true << false;
        QTest::newRow("signed out, then continue") << false << true;
    }

    void answerDecidesTheNextStart()
    {
        QFETCH(bool, cancels);
        QFETCH(bool, signsOutFirst);
        const auto keyring = std::make_shared<AskingKeyring>();
        const auto preferences = std::make_shared<test::InMemoryPreferencesStore>();
        ClientSession session({}, [&](ProviderContainer &container) {
            container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(keyring));
            container.overrideWith(preferencesStoreProvider, std::shared_ptr<PreferencesStore>(preferences));
        });

        // The question does not hold the sign-in back.
        QVERIFY(session.signIn());
        QVERIFY(keyring->asks());
        const std::shared_ptr<AuthRepository> repository = session.container().read(authRepositoryProvider);
        QVERIFY(repository->keyringWasAsking());
        QVERIFY(!repository->keepsSignIn());

        if (signsOutFirst) {
            QAction *signOut = accountMenuAction(*session.shownShell(), QStringLiteral("Déconnexion"));
            QVERIFY(signOut);
            signOut->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/login"), networkTimeout);
        }
        keyring->answer(cancels);

        const bool signedInNextTime = !cancels && !signsOutFirst;
        QTRY_COMPARE_WITH_TIMEOUT(keyring->holds(AuthRepository::tokenKey), signedInNextTime, networkTimeout);
        QCOMPARE(repository->keepsSignIn(), signedInNextTime);
        QVERIFY(!repository->keyringWasAsking());

        // The next start, from what the keyring and the preferences hold.
        AuthRepository next(session.api(), *keyring, *preferences, nullptr);
        const std::optional<AppUser> restored = test::awaitTask(next.restoreSession());
        QCOMPARE(restored.has_value(), signedInNextTime);
        if (restored)
            QCOMPARE(restored->email, adminEmail);
        // The restored sign-in keeps its token again: that question answered, nothing waits on it.
        keyring->answer(false);
        QTRY_VERIFY(!keyring->asks() && !next.keyringWasAsking());
    }
};

KELZA_TEST_MAIN(TestKeyringSession)
#include "tst_keyring_session.moc"
