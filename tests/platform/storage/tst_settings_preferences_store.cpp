#include "platform/storage/settings_preferences_store.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

using kelza::SettingsPreferencesStore;

class TestSettingsPreferencesStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kelza::test::prepareTestEnvironment(); }
    void valuesSurviveANewStore();
    void removeAndKeys();
    void fileAndTheFoldersMadeForItAreOwnerOnly();
    void existingFileReadableByOthersIsMadeOwnerOnly();
};

namespace {

constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The permission bits, without Qt's "user" copies of the owner's.
QFile::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) &
        (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
         QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

} // namespace

void TestSettingsPreferencesStore::valuesSurviveANewStore()
{
    kelza::test::TemporaryFolder folder;
    const QString path = folder.filePath(u"preferences.ini"_qs);
    const QString userJson = uR"({"id":7,"nom":"Koné","prenoms":"Aïcha","bio":"a=b; c/d \"e\""})"_qs;
    {
        SettingsPreferencesStore store(path);
        QCOMPARE(store.value(u"current_user_json"_qs), std::nullopt);
        store.setValue(u"current_user_json"_qs, userJson);
        store.setValue(u"messages_last_notified_id"_qs, u"42"_qs);
        store.setValue(u"empty"_qs, QString());
        QCOMPARE(store.value(u"current_user_json"_qs), std::optional<QString>(userJson));
    }
    SettingsPreferencesStore reopened(path);
    QCOMPARE(reopened.value(u"current_user_json"_qs), std::optional<QString>(userJson));
    QCOMPARE(reopened.value(u"messages_last_notified_id"_qs), std::optional<QString>(u"42"_qs));
    QCOMPARE(reopened.value(u"empty"_qs), std::optional<QString>(QString()));
}

void TestSettingsPreferencesStore::removeAndKeys()
{
    kelza::test::TemporaryFolder folder;
    SettingsPreferencesStore store(folder.filePath(u"preferences.ini"_qs));
    store.setValue(u"notifications_last_notified_id"_qs, u"3"_qs);
    store.setValue(u"current_user_json"_qs, u"{}"_qs);
    store.setValue(u"messages_last_notified_id"_qs, u"9"_qs);
    QCOMPARE(
        store.keys(),
        QStringList({u"current_user_json"_qs, u"messages_last_notified_id"_qs, u"notifications_last_notified_id"_qs}));

    store.remove(u"messages_last_notified_id"_qs);
    store.remove(u"missing"_qs);
    QCOMPARE(store.value(u"messages_last_notified_id"_qs), std::nullopt);
    QCOMPARE(store.keys(), QStringList({u"current_user_json"_qs, u"notifications_last_notified_id"_qs}));
}

void TestSettingsPreferencesStore::fileAndTheFoldersMadeForItAreOwnerOnly()
{
    kelza::test::TemporaryFolder folder;
    const QString made = folder.filePath(u"config"_qs);
    const QString path = made + u"/KELZA/preferences.ini"_qs;
    {
        SettingsPreferencesStore store(path);
        QCOMPARE(modeOf(path), ownerOnlyFile);
        store.setValue(u"current_user_json"_qs, uR"({"email":"a@b.ci","telephone":"0700000000"})"_qs);
    }
    // Saving replaces the file: the new one keeps the mode.
    QCOMPARE(modeOf(path), ownerOnlyFile);
    QCOMPARE(modeOf(made), ownerOnlyFolder);
    QCOMPARE(modeOf(made + u"/KELZA"_qs), ownerOnlyFolder);
    QVERIFY(SettingsPreferencesStore(path).value(u"current_user_json"_qs).has_value());
}

void TestSettingsPreferencesStore::existingFileReadableByOthersIsMadeOwnerOnly()
{
    kelza::test::TemporaryFolder folder;
    const QString path = folder.filePath(u"preferences.ini"_qs);
    SettingsPreferencesStore(path).setValue(u"theme"_qs, u"sombre"_qs);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    SettingsPreferencesStore store(path);
    QCOMPARE(modeOf(path), ownerOnlyFile);
    QCOMPARE(store.value(u"theme"_qs), std::optional<QString>(u"sombre"_qs));
}

KELZA_TEST_GUILESS_MAIN(TestSettingsPreferencesStore)
#include "tst_settings_preferences_store.moc"
