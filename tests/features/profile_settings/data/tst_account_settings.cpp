/*
 * Checks the JSON form of the account settings and the copies made from them. Reading is tested by
 * parsing an answer and writing it back, so one comparison covers the defaults, the accepted
 * values and the key order. Wrong types must throw, and the copy functions must change nothing
 * beyond what they are asked to.
 */
#include "features/profile_settings/data/models/account_settings.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// The root of the text must be a JSON object, as as_object expects.
boost::json::object parsed(const char *text)
{
    return json::parseJson(QByteArray(text)).as_object();
}

} // namespace

class TestAccountSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWithDefaults_data();
    void readsWithDefaults();
    void wrongTypesFail_data();
    void wrongTypesFail();
    void writesTheTenKeysInOrder();
    void copyWithReplacesOnlyWhatIsGiven();
    void unsubscribingKeepsPrivacyAndSharing();
};

void TestAccountSettings::readsWithDefaults_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("written");
    // An empty answer reveals every default: privacy is "public", and all flags are true except
    // notif_sms.
    QTest::newRow("empty") << QByteArray("{}")
                           << QByteArray(
                                  R"({"confidentialite":"public","partage_donnees":true,"notif_email":true,)"
                                  R"("notif_push":true,"notif_sms":false,"notif_compte":true,"notif_groupe":true,)"
                                  R"("notif_securite":true,"notif_commentaire":true,"notif_publication":true})");
    // Both given values differ from their defaults, which proves they were read. The "theme" key
    // is neither an error nor written back.
    QTest::newRow("two given, unknown ignored")
        << QByteArray(R"({"notif_sms":true,"confidentialite":"prive","theme":"dark"})")
        << QByteArray(R"({"confidentialite":"prive","partage_donnees":true,"notif_email":true,)"
                      R"("notif_push":true,"notif_sms":true,"notif_compte":true,"notif_groupe":true,)"
                      R"("notif_securite":true,"notif_commentaire":true,"notif_publication":true})");
    // A null counts as a missing key, while the false beside it is a real value and must replace
    // the default of true.
    QTest::newRow("nulls take defaults")
        << QByteArray(R"({"confidentialite":null,"notif_sms":null,"notif_push":false})")
        << QByteArray(R"({"confidentialite":"public","partage_donnees":true,"notif_email":true,)"
                      R"("notif_push":false,"notif_sms":false,"notif_compte":true,"notif_groupe":true,)"
                      R"("notif_securite":true,"notif_commentaire":true,"notif_publication":true})");
}

void TestAccountSettings::readsWithDefaults()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, written);
    const AccountSettings settings = AccountSettings::fromJson(parsed(answer.constData()));
    // The comparison is made on the serialized bytes, so a change in key order fails as well as a
    // change in value.
    QCOMPARE(json::serializeJson(boost::json::value(settings.toJson())), written);
}

void TestAccountSettings::wrongTypesFail_data()
{
    QTest::addColumn<QByteArray>("answer");
    // Nothing is converted: 1 and "true" are refused as flags. A wrong type is an error, unlike a
    // null or a missing key, which take the default.
    QTest::newRow("flag as number") << QByteArray(R"({"notif_email":1})");
    QTest::newRow("flag as text") << QByteArray(R"({"notif_publication":"true"})");
    QTest::newRow("privacy as bool") << QByteArray(R"({"confidentialite":false})");
}

void TestAccountSettings::wrongTypesFail()
{
    QFETCH(QByteArray, answer);
    QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, AccountSettings::fromJson(parsed(answer.constData())));
}

void TestAccountSettings::writesTheTenKeysInOrder()
{
    const boost::json::object json = AccountSettings().toJson();
    QStringList keys;
    // The object is walked in insertion order, which is the order toJson writes. The key is a view
    // with its own length, so the size is passed along with the data.
    for (const auto &entry : json)
        keys.append(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())));
    QCOMPARE(keys,
             QStringList({"confidentialite", "partage_donnees", "notif_email", "notif_push", "notif_sms",
                          "notif_compte", "notif_groupe", "notif_securite", "notif_commentaire", "notif_publication"}));
}

void TestAccountSettings::copyWithReplacesOnlyWhatIsGiven()
{
    AccountSettings base;
    // Set away from its default of false, so a copy that restarted from the defaults would be
    // noticed.
    base.notifSms = true;
    QCOMPARE(base.copyWith({}).toJson(), base.toJson());
    // An explicit nullopt means "not given" and keeps the current value; it does not reset the
    // flag.
    QCOMPARE(base.copyWith({.notifSms = std::nullopt}).notifSms, true);
    const AccountSettings changed = base.copyWith({.confidentialite = QStringLiteral("prive"), .notifGroupe = false});
    QCOMPARE(changed.confidentialite, QStringLiteral("prive"));
    QCOMPARE(changed.notifGroupe, false);
    // The fields not named keep the values of the base: notifSms its changed value, notifEmail its
    // default.
    QCOMPARE(changed.notifSms, true);
    QCOMPARE(changed.notifEmail, true);
}

void TestAccountSettings::unsubscribingKeepsPrivacyAndSharing()
{
    AccountSettings base;
    // Both values differ from the defaults, so the test tells keeping them apart from resetting
    // them. The eight notif_ flags must all become false.
    base.confidentialite = QStringLiteral("prive");
    base.partageDonnees = false;
    const boost::json::object off = base.withoutNotifications().toJson();
    QCOMPARE(json::serializeJson(boost::json::value(off)),
             QByteArray(R"({"confidentialite":"prive","partage_donnees":false,"notif_email":false,)"
                        R"("notif_push":false,"notif_sms":false,"notif_compte":false,"notif_groupe":false,)"
                        R"("notif_securite":false,"notif_commentaire":false,"notif_publication":false})"));
}

KELZA_TEST_GUILESS_MAIN(TestAccountSettings)
#include "tst_account_settings.moc"
