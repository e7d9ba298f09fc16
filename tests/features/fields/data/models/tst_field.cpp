#include "features/fields/data/models/field.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

#include <optional>

using namespace kelza;

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

Field fieldFrom(const QByteArray &json)
{
    return Field::fromJson(json::parseJson(json).as_object());
}

// The three required keys, then `extra` (members without braces).
QByteArray fieldText(const QByteArray &extra = {})
{
    QByteArray json = R"({"id": 4, "id_utilisateur": 2, "nom_terrain": "Stade Municipal")";
    if (!extra.isEmpty())
        json += ", " + extra;
    return json + "}";
}

// Every optional key of a field (the owner with an avatar, which it does not keep).
const QByteArray fullRecord = R"("lieu": "Plateau", "latitude": 5.3, "longitude": -4.02,
    "photo": "fields/a.png", "statut": 2.9, "owner": {"id": 2, "nom": "Kouassi", "prenoms": "Aya",
    "avatar": "x.png"}, "updated_at": "2026-12-01T10:00:00Z")";

QStringList keysOf(const boost::json::object &object)
{
    QStringList keys;
    for (const boost::json::key_value_pair &entry : object)
        keys << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
    return keys;
}

} // namespace

class TestField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coordinatesAreReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<std::optional<double>>("expected");

        QTest::newRow("number") << QByteArray("5.3364") << std::optional<double>(5.3364);
        QTest::newRow("integer") << QByteArray("-4") << std::optional<double>(-4.0);
        QTest::newRow("padded text") << QByteArray(R"("  5.3364 ")") << std::optional<double>(5.3364);
        QTest::newRow("exponent text") << QByteArray(R"("7e1")") << std::optional<double>(70.0);
        QTest::newRow("decimal comma") << QByteArray(R"("5,3364")") << std::optional<double>();
        QTest::newRow("empty text") << QByteArray(R"("")") << std::optional<double>();
        QTest::newRow("nan text") << QByteArray(R"("nan")") << std::optional<double>();
        QTest::newRow("infinity text") << QByteArray(R"("inf")") << std::optional<double>();
        QTest::newRow("boolean") << QByteArray("true") << std::optional<double>();
        QTest::newRow("list") << QByteArray("[5.3]") << std::optional<double>();
        QTest::newRow("null") << QByteArray("null") << std::optional<double>();
    }

    void coordinatesAreReadLeniently()
    {
        QFETCH(QByteArray, value);
        QFETCH(std::optional<double>, expected);
        const boost::json::value parsed = json::parseJson(value);
        QCOMPARE(field::toDouble(&parsed), expected);
        const Field read = fieldFrom(
            fieldText("\"latitude\": " + value + ", \"longitude\": " + value + ", \"distance_km\": " + value));
        QCOMPARE(read.latitude, expected);
        QCOMPARE(read.longitude, expected);
        QCOMPARE(read.distanceKm, expected);
        QCOMPARE(field::toDouble(nullptr), std::nullopt);
    }

    void typedRealsTakeACommaAsTheDecimalPoint_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("comma and blanks") << " 5,3364 " << std::optional<double>(5.3364);
        QTest::newRow("point") << "-4.0267" << std::optional<double>(-4.0267);
        QTest::newRow("whole") << "25" << std::optional<double>(25.0);
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("two points") << "5.3.3" << std::optional<double>();
        QTest::newRow("two commas") << "5,3,3" << std::optional<double>();
        QTest::newRow("word") << "nan" << std::optional<double>();
    }

    void typedRealsTakeACommaAsTheDecimalPoint()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(field::readTypedReal(typed), expected);
    }

    void readsEveryKeyAndWritesThemBackInOrder()
    {
        const Field read = fieldFrom(fieldText(fullRecord));
        QCOMPARE(read.id, 4);
        QCOMPARE(read.idUtilisateur, 2);
        QCOMPARE(read.nomTerrain, QStringLiteral("Stade Municipal"));
        QCOMPARE(read.lieu, QStringLiteral("Plateau"));
        QCOMPARE(read.statut, 2);
        QCOMPARE(read.owner->fullName(), QStringLiteral("Kouassi Aya"));
        QCOMPARE(read.distanceKm, std::nullopt);

        const boost::json::object written = read.toJson();
        QCOMPARE(keysOf(written),
                 QStringList({"id", "id_utilisateur", "nom_terrain", "lieu", "latitude", "longitude", "photo", "statut",
                              "owner", "distance_km", "updated_at"}));
        QCOMPARE(keysOf(written.at("owner").as_object()), QStringList({"id", "nom", "prenoms"}));
        QVERIFY(written.at("distance_km").is_null());
        QCOMPARE(Field::fromJson(written), read);
        QCOMPARE(fieldFrom(fieldText()).statut, 1);
    }

    void strictKeysRefuseTheWholeRecord_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no id") << QByteArray(R"({"id_utilisateur": 2, "nom_terrain": "A"})");
        QTest::newRow("null owner id") << QByteArray(R"({"id": 1, "id_utilisateur": null, "nom_terrain": "A"})");
        QTest::newRow("no name") << QByteArray(R"({"id": 1, "id_utilisateur": 2})");
        QTest::newRow("text id") << QByteArray(R"({"id": "1", "id_utilisateur": 2, "nom_terrain": "A"})");
        QTest::newRow("number place") << fieldText(R"("lieu": 12)");
        QTest::newRow("text status") << fieldText(R"("statut": "1")");
        QTest::newRow("list owner") << fieldText(R"("owner": [])");
        QTest::newRow("owner without id") << fieldText(R"("owner": {"nom": "Kouassi"})");
    }

    void strictKeysRefuseTheWholeRecord()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, fieldFrom(json));
    }

    void ownerNamePutsTheSurnameFirst_data()
    {
        QTest::addColumn<QByteArray>("owner");
        QTest::addColumn<QString>("name");
        QTest::newRow("both") << QByteArray(R"({"id": 2, "nom": "Kouassi", "prenoms": "Aya"})") << "Kouassi Aya";
        QTest::newRow("surname only") << QByteArray(R"({"id": 2, "nom": "Kouassi"})") << "Kouassi";
        QTest::newRow("empty surname") << QByteArray(R"({"id": 2, "nom": "", "prenoms": "Aya"})") << "Aya";
        QTest::newRow("neither") << QByteArray(R"({"id": 2, "nom": null})") << "";
    }

    void ownerNamePutsTheSurnameFirst()
    {
        QFETCH(QByteArray, owner);
        QFETCH(QString, name);
        QCOMPARE(FieldOwnerRef::fromJson(json::parseJson(owner).as_object()).fullName(), name);
    }

    void mapsUrlSearchesThePositionElseThePlaceElseTheName_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("both coordinates")
            << QByteArray(R"("latitude": 5, "longitude": -4.0267, "lieu": "Plateau")") << QByteArray("q=5.0,-4.0267");
        QTest::newRow("latitude only") << QByteArray(R"("latitude": 5.3, "lieu": "Angré 8e tranche, Cocody")")
                                       << QByteArray("q=Angr%C3%A9%208e%20tranche%2C%20Cocody");
        QTest::newRow("longitude only, empty place")
            << QByteArray(R"("longitude": -4.0, "lieu": "")") << QByteArray("q=Stade%20Municipal");
        QTest::newRow("nothing") << QByteArray() << QByteArray("q=Stade%20Municipal");
        QTest::newRow("component marks") << QByteArray("\"lieu\": \"Rue d'Or (1)/2 & 3?\"")
                                         << QByteArray("q=Rue%20d'Or%20(1)%2F2%20%26%203%3F");
    }

    void mapsUrlSearchesThePositionElseThePlaceElseTheName()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QByteArray, query);
        const QUrl url = fieldFrom(fieldText(extra)).mapsUrl();
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QVERIFY(!url.host().isEmpty());
        QCOMPARE(url.query(QUrl::FullyEncoded).toUtf8(), query);
    }
};

KELZA_TEST_MAIN(TestField)
#include "tst_field.moc"
