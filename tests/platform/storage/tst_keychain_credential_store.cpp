#include "platform/storage/keychain_credential_store.h"
#include "platform/system/first_frame.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using kelza::CredentialStoreError;
using kelza::KeychainCredentialStore;
using kelza::test::awaitTask;
using kelza::test::runTask;

namespace {

const QString service = QStringLiteral("KELZA tests");

bool keyringAvailable()
{
    return qEnvironmentVariableIntValue("KELZA_TEST_KEYRING") == 1;
}

// The user's folders all point into `home`, where no protected store is set up.
void useAsHome(const kelza::test::TemporaryFolder &home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_qs).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_qs).toUtf8());
}

} // namespace

class TestKeychainCredentialStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void storesReadsAndRemoves();
    void entriesAreKeptApartByService();

    void unreachableStoreFailsWithoutFallback();
    void nothingReachesTheStoreBeforeTheFirstFrame();
};

void TestKeychainCredentialStore::initTestCase()
{
    kelza::test::prepareTestEnvironment();
}

void TestKeychainCredentialStore::storesReadsAndRemoves()
{
    if (!keyringAvailable())
        QSKIP("Needs the private keyring of with_keyring.sh");
    KeychainCredentialStore store({}, service);

    QCOMPARE(awaitTask(store.read(u"access_token"_qs)), std::nullopt);
    awaitTask(store.write(u"access_token"_qs, u"42|jeton-é"_qs));
    QCOMPARE(awaitTask(store.read(u"access_token"_qs)), std::optional<QString>(u"42|jeton-é"_qs));
    awaitTask(store.write(u"access_token"_qs, u"second"_qs));
    QCOMPARE(awaitTask(store.read(u"access_token"_qs)), std::optional<QString>(u"second"_qs));

    awaitTask(store.remove(u"access_token"_qs));
    QCOMPARE(awaitTask(store.read(u"access_token"_qs)), std::nullopt);
    // Removing a missing entry succeeds.
    awaitTask(store.remove(u"access_token"_qs));
}

void TestKeychainCredentialStore::entriesAreKeptApartByService()
{
    if (!keyringAvailable())
        QSKIP("Needs the private keyring of with_keyring.sh");
    KeychainCredentialStore mine({}, service);
    KeychainCredentialStore other({}, service + u" other"_qs);
    awaitTask(mine.write(u"access_token"_qs, u"mine"_qs));
    QCOMPARE(awaitTask(other.read(u"access_token"_qs)), std::nullopt);
    awaitTask(mine.remove(u"access_token"_qs));
}

void TestKeychainCredentialStore::unreachableStoreFailsWithoutFallback()
{
    if (keyringAvailable())
        QSKIP("Runs without any protected store");
    kelza::test::TemporaryFolder home;
    useAsHome(home);
    KeychainCredentialStore store({}, service);

    const auto write = runTask(store.write(u"access_token"_qs, u"never-in-clear"_qs));
    QVERIFY(write.threw<CredentialStoreError>());
    const auto error = write.errorAs<CredentialStoreError>();
    QVERIFY(!QByteArray(error->what()).contains("never-in-clear"));
    QVERIFY(runTask(store.read(u"access_token"_qs)).threw<CredentialStoreError>());

    // No clear-text copy anywhere under the home folder.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains("never-in-clear"), qPrintable(file.fileName()));
    }
}

// The store is first opened once the first frame is shown: until then a read neither
// answers nor fails.
void TestKeychainCredentialStore::nothingReachesTheStoreBeforeTheFirstFrame()
{
    if (keyringAvailable())
        QSKIP("Runs without any protected store");
    kelza::test::TemporaryFolder home;
    useAsHome(home);
    const auto gate = std::make_shared<kelza::FirstFrame>();
    gate->hold();
    KeychainCredentialStore store(gate, service);

    QCoro::Task<std::optional<QString>> read = store.read(u"access_token"_qs);
    QCoreApplication::processEvents();
    QVERIFY(!read.isReady());

    gate->markShown();
    QVERIFY(runTask(std::move(read)).threw<CredentialStoreError>());
}

KELZA_TEST_GUILESS_MAIN(TestKeychainCredentialStore)
#include "tst_keychain_credential_store.moc"
