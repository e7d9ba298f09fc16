#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_type_error.h"

#include <QTest>

#include <boost/json/object.hpp>

#include <cmath>
#include <limits>

using namespace kelza::json;

class TestJsonCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsKeyOrderThroughParseAndSerialise()
    {
        const QByteArray text = R"({"zeta":1,"alpha":{"y":true,"b":null},"mid":[3,"x"],"id_utilisateur":2})";
        const boost::json::value value = parseJson(text);

        QStringList keys;
        for (const auto &entry : value.as_object())
            keys.append(toQString(entry.key()));
        QCOMPARE(keys, QStringList({"zeta", "alpha", "mid", "id_utilisateur"}));
        QCOMPARE(serializeJson(value), text);
    }

    void keepsIntegersApartFromReals()
    {
        const boost::json::value value = parseJson(R"({"a":7,"b":7.0,"c":1e2,"d":-0})");
        const auto &object = value.as_object();
        QVERIFY(object.at("a").is_int64());
        QVERIFY(object.at("b").is_double());
        QVERIFY(object.at("c").is_double());
        QVERIFY(object.at("d").is_int64());
        QVERIFY(object.at("a") != object.at("b"));
        // A real serialises as a real and reads back as one.
        QVERIFY(parseJson(serializeJson(object.at("b"))).is_double());
        QVERIFY(parseJson(serializeJson(object.at("a"))).is_int64());
    }

    void keeps64BitIdsExact()
    {
        const QByteArray text = R"({"id":9007199254740993,"neg":-9223372036854775808})";
        const boost::json::value value = parseJson(text);
        QCOMPARE(value.at("id").as_int64(), std::int64_t(9007199254740993LL));
        QCOMPARE(value.at("neg").as_int64(), std::numeric_limits<std::int64_t>::min());
        QCOMPARE(serializeJson(value), text);
    }

    void rejectsInvalidJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << QByteArray("<html><body>Erreur</body></html>");
        QTest::newRow("truncated") << QByteArray(R"({"a":)");
        QTest::newRow("trailing garbage") << QByteArray(R"({"a":1} x)");
    }
    void rejectsInvalidJson()
    {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(JsonParseError, parseJson(text));
        QVERIFY(!tryParseJson(text).has_value());
    }

    void writesNonFiniteNumbersAsNull_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("overflow") << QByteArray(R"({"n":1e400})") << QByteArray(R"({"n":null})");
        QTest::newRow("zero with a huge exponent") << QByteArray(R"({"n":0e400})") << QByteArray(R"({"n":null})");
        QTest::newRow("negative overflow") << QByteArray("[-1e400,2]") << QByteArray("[null,2]");
        QTest::newRow("nested") << QByteArray(R"({"a":[{"b":1e999,"c":"x"}],"d":1.5})")
                                << QByteArray(R"({"a":[{"b":null,"c":"x"}],"d":1.5E0})");
        QTest::newRow("alone") << QByteArray("1e400") << QByteArray("null");
    }
    void writesNonFiniteNumbersAsNull()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, written);
        const boost::json::value value = parseJson(text);
        QCOMPARE(serializeJson(value), written);
        QVERIFY(tryParseJson(serializeJson(value)).has_value());
        // The value itself is left as it was.
        QCOMPARE(serializeJson(value), serializeJson(parseJson(text)));
    }

    void writesNonFiniteNumbersBuiltInCodeAsNull()
    {
        boost::json::object object;
        object["nan"] = std::nan("");
        object["inf"] = toJsonValue(std::optional<double>(std::numeric_limits<double>::infinity()));
        object["ok"] = 2.5;
        QCOMPARE(serializeJson(object), QByteArray(R"({"nan":null,"inf":null,"ok":2.5E0})"));
    }

    void convertsAccentedTextBothWays()
    {
        const QString text = QStringLiteral("Équipe de l’Été — Côte d’Ivoire 🇨🇮 «Réessayer»");
        boost::json::object object;
        object["nom"] = toJsonValue(text);
        const QByteArray serialised = serializeJson(object);
        QVERIFY(serialised.contains(text.toUtf8()));

        const boost::json::value back = parseJson(serialised);
        QCOMPARE(toQString(back.at("nom").as_string()), text);
        QCOMPARE(serializeJsonToString(back), QString::fromUtf8(serialised));
    }

    void writesAbsentOptionalsAsNull()
    {
        boost::json::object object;
        object["a"] = toJsonValue(std::optional<QString>());
        object["b"] = toJsonValue(std::optional<qint64>(5));
        object["c"] = toJsonValue(std::optional<double>());
        object["d"] = toJsonValue(std::optional<bool>(false));
        QCOMPARE(serializeJson(object), QByteArray(R"({"a":null,"b":5,"c":null,"d":false})"));
    }
};

QTEST_GUILESS_MAIN(TestJsonCodec)
#include "tst_json_codec.moc"
