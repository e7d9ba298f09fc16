#include "platform/storage/settings_preferences_store.h"
#include "support/test_environment.h"

#include <QTest>

using kelza::SettingsPreferencesStore;

class TestSettingsPreferencesStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kelza::test::prepareTestEnvironment(); }
    void valuesSurviveANewStore();
    void removeAndKeys();
};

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

QTEST_GUILESS_MAIN(TestSettingsPreferencesStore)
#include "tst_settings_preferences_store.moc"
