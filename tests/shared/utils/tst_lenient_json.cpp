#include "platform/json/json_codec.h"
#include "shared/utils/lenient_json.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

#include <optional>

using namespace kelza;

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// The value of "v" in a one-key document, so that the cases read as the server sends them.
boost::json::value valueOf(const QByteArray &json)
{
    return json::parseJson("{\"v\":" + json + "}").as_object().at("v");
}

} // namespace

class TestLenientJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asStr_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("null") << QByteArray("null") << std::optional<QString>();
        QTest::newRow("empty text") << QByteArray("\"\"") << std::optional<QString>();
        QTest::newRow("blanks kept") << QByteArray("\"  \"") << std::optional<QString>("  ");
        QTest::newRow("text") << QByteArray("\"Awa\"") << std::optional<QString>("Awa");
        QTest::newRow("integer") << QByteArray("7") << std::optional<QString>("7");
        QTest::newRow("whole real keeps its fraction") << QByteArray("7.0") << std::optional<QString>("7.0");
        QTest::newRow("real") << QByteArray("1.5") << std::optional<QString>("1.5");
        QTest::newRow("negative real") << QByteArray("-0.25") << std::optional<QString>("-0.25");
        QTest::newRow("boolean") << QByteArray("true") << std::optional<QString>("true");
        QTest::newRow("huge integer") << QByteArray("18446744073709551615")
                                      << std::optional<QString>("18446744073709551615");
        QTest::newRow("infinity") << QByteArray("1e400") << std::optional<QString>();
        QTest::newRow("list") << QByteArray("[1]") << std::optional<QString>("[1]");
    }

    void asStr()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, expected);
        const boost::json::value value = valueOf(json);
        QCOMPARE(lenient::asStr(&value), expected);
    }

    void asInt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<qint64>>("expected");
        const std::optional<qint64> none;
        QTest::newRow("null") << QByteArray("null") << none;
        QTest::newRow("integer") << QByteArray("42") << std::optional<qint64>(42);
        QTest::newRow("text") << QByteArray("\"42\"") << std::optional<qint64>(42);
        QTest::newRow("text with blanks") << QByteArray("\" 42\\t\"") << std::optional<qint64>(42);
        QTest::newRow("signed text") << QByteArray("\"-7\"") << std::optional<qint64>(-7);
        QTest::newRow("plus sign") << QByteArray("\"+7\"") << std::optional<qint64>(7);
        QTest::newRow("leading zero") << QByteArray("\"012\"") << std::optional<qint64>(12);
        QTest::newRow("hexadecimal") << QByteArray("\"0x1A\"") << std::optional<qint64>(26);
        QTest::newRow("decimal point") << QByteArray("\"42.0\"") << none;
        QTest::newRow("decimal comma") << QByteArray("\"12,5\"") << none;
        QTest::newRow("empty text") << QByteArray("\"\"") << none;
        QTest::newRow("words") << QByteArray("\"douze\"") << none;
        QTest::newRow("text beyond 64 bits") << QByteArray("\"9223372036854775808\"") << none;
        QTest::newRow("smallest text") << QByteArray("\"-9223372036854775808\"")
                                       << std::optional<qint64>(std::numeric_limits<qint64>::min());
        QTest::newRow("real truncated") << QByteArray("42.9") << std::optional<qint64>(42);
        QTest::newRow("negative real truncated") << QByteArray("-3.7") << std::optional<qint64>(-3);
        QTest::newRow("minus a half") << QByteArray("-0.5") << std::optional<qint64>(0);
        QTest::newRow("boolean") << QByteArray("true") << none;
        QTest::newRow("huge real") << QByteArray("1e300") << none;
        QTest::newRow("2^63 as a real") << QByteArray("9223372036854775808.0") << none;
        QTest::newRow("infinity") << QByteArray("1e400") << none;
        QTest::newRow("unsigned beyond 63 bits") << QByteArray("18446744073709551615") << none;
        QTest::newRow("object") << QByteArray("{}") << none;
    }

    void asInt()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<qint64>, expected);
        const boost::json::value value = valueOf(json);
        QCOMPARE(lenient::asInt(&value), expected);
    }

    void asDouble_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<double>>("expected");
        const std::optional<double> none;
        QTest::newRow("null") << QByteArray("null") << none;
        QTest::newRow("integer") << QByteArray("75") << std::optional<double>(75.0);
        QTest::newRow("real") << QByteArray("1.82") << std::optional<double>(1.82);
        QTest::newRow("text") << QByteArray("\"1.80\"") << std::optional<double>(1.8);
        QTest::newRow("text with blanks and exponent") << QByteArray("\" 7e1 \"") << std::optional<double>(70.0);
        QTest::newRow("negative text") << QByteArray("\"-3\"") << std::optional<double>(-3.0);
        QTest::newRow("decimal comma") << QByteArray("\"1,80\"") << none;
        QTest::newRow("empty text") << QByteArray("\"\"") << none;
        QTest::newRow("infinity text") << QByteArray("\"Infinity\"") << none;
        QTest::newRow("overflowing text") << QByteArray("\"1e400\"") << none;
        QTest::newRow("infinity") << QByteArray("1e400") << none;
        QTest::newRow("not a number") << QByteArray("0e400") << none;
        QTest::newRow("boolean") << QByteArray("false") << none;
    }

    void asDouble()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<double>, expected);
        const boost::json::value value = valueOf(json);
        QCOMPARE(lenient::asDouble(&value), expected);
    }

    void missingKeyIsNoValue()
    {
        const boost::json::object object = json::parseJson(R"({"a": 1})").as_object();
        QCOMPARE(lenient::asStr(object, "b"), std::nullopt);
        QCOMPARE(lenient::asInt(object, "b"), std::nullopt);
        QCOMPARE(lenient::asDouble(object, "b"), std::nullopt);
        QCOMPARE(lenient::asInt(object, "a"), std::optional<qint64>(1));
    }
};

KELZA_TEST_GUILESS_MAIN(TestLenientJson)
#include "tst_lenient_json.moc"
