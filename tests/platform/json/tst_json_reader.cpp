/*
 * Checks typed reads from parsed JSON objects, where a value that does not fit the asked type, or
 * a required key that is missing, ends in a JsonTypeError. A test turns a short JSON text into an
 * object through objectOf, applies read functions to named keys, then compares the result or the
 * error text. The data-driven tests take their texts from rows, which may also say whether the
 * read should succeed. Nested records go through readPerson, so that errors of the simple reads
 * surface with the path that led to them.
 */
#include "platform/json/json_codec.h"
#include "platform/json/json_reader.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza::json;

namespace {

boost::json::object objectOf(const QByteArray &text)
{
    // as_object() throws when the root is not an object, so texts given here need braces around
    // them. The object is returned by value because the parsed value is a temporary.
    return parseJson(text).as_object();
}

struct Person
{
    qint64 id;
    QString nom;
};

Person readPerson(const boost::json::object &object)
{
    // Braced initialisation runs left to right, so id is read before nom. An empty object
    // therefore fails on id, which the test of error texts relies on.
    return Person{readInt(object, "id"), readString(object, "nom")};
}

} // namespace

// Qt Test runs the private slots, and calls a slot once per row of the slot that has the same name
// plus "_data".
class TestJsonReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsRequiredIntegers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("integer") << QByteArray(R"({"n":12})") << true << qint64(12);
        QTest::newRow("real truncated") << QByteArray(R"({"n":12.7})") << true << qint64(12);
        QTest::newRow("negative real toward zero") << QByteArray(R"({"n":-2.9})") << true << qint64(-2);
        QTest::newRow("exponent") << QByteArray(R"({"n":1e2})") << true << qint64(100);
        // 2^63 - 1 has no exact double: passing through one would round it up to 2^63. This row
        // holds only if integers are read without that detour.
        QTest::newRow("largest id") << QByteArray(R"({"n":9223372036854775807})") << true
                                    << std::numeric_limits<qint64>::max();
        QTest::newRow("offline id") << QByteArray(R"({"n":-1765708800000})") << true << qint64(-1765708800000);
        QTest::newRow("number as text") << QByteArray(R"({"n":"12"})") << false << qint64(0);
        QTest::newRow("huge real") << QByteArray(R"({"n":1e300})") << false << qint64(0);
        // 2^63 is exact as a double and one above the largest qint64, so the upper bound for reals
        // has to exclude it.
        QTest::newRow("2^63 as real") << QByteArray(R"({"n":9223372036854775808.0})") << false << qint64(0);
        // The same number without a fraction fits an unsigned 64-bit integer, which Boost.JSON
        // stores as a kind of its own. It must be refused, not wrapped to a negative id.
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"n":9223372036854775808})") << false << qint64(0);
        QTest::newRow("boolean") << QByteArray(R"({"n":true})") << false << qint64(0);
        QTest::newRow("missing key") << QByteArray(R"({"m":1})") << false << qint64(0);
        QTest::newRow("null") << QByteArray(R"({"n":null})") << false << qint64(0);
        QTest::newRow("object") << QByteArray(R"({"n":{}})") << false << qint64(0);
    }
    void readsRequiredIntegers()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(qint64, expected);

        const boost::json::object object = objectOf(json);
        if (valid)
            QCOMPARE(readInt(object, "n"), expected);
        else
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, readInt(object, "n"));
    }

    void rejectsNonFiniteReals()
    {
        // JSON text cannot hold NaN or infinities, but a value built in code can.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, intValue(boost::json::value(std::nan(""))));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, intValue(boost::json::value(std::numeric_limits<double>::infinity())));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, intValue(boost::json::value(-std::numeric_limits<double>::infinity())));
        // -2^63 is exact as a double and is the smallest qint64, so the lower bound is included
        // while the upper one is not.
        QCOMPARE(intValue(boost::json::value(-9223372036854775808.0)), std::numeric_limits<qint64>::min());
    }

    void rejectsNumbersBeyondTheRangeOfADouble_data()
    {
        // Parsing gives an infinity for 1e400 and NaN for 0e400.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("1e400") << QByteArray(R"({"n":1e400})");
        QTest::newRow("-1e400") << QByteArray(R"({"n":-1e400})");
        // Mathematically zero, yet refused, because the reader sees the NaN and not the text.
        QTest::newRow("0e400") << QByteArray(R"({"n":0e400})");
    }
    void rejectsNumbersBeyondTheRangeOfADouble()
    {
        QFETCH(QByteArray, json);
        const boost::json::object object = objectOf(json);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readInt(object, "n"));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readDouble(object, "n"));
        // The optional readers throw here too: a number that is present but unusable is not
        // treated as an absent one.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readOptionalDouble(object, "n"));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readOptionalInt(object, "n"));
    }

    // For the optional readers a missing key and a null mean the same: nullopt, nullptr or the
    // given fallback. A value of another type still throws, so faulty data cannot pass for absent
    // data.
    void optionalKeysAcceptMissingAndNullButNotOtherTypes()
    {
        const boost::json::object object = objectOf(R"({"n":null,"s":"x","b":false,"d":1,"i":"3"})");
        QCOMPARE(readOptionalInt(object, "absent"), std::nullopt);
        QCOMPARE(readOptionalInt(object, "n"), std::nullopt);
        QCOMPARE(readIntOr(object, "n", 0), qint64(0));
        QCOMPARE(readOptionalString(object, "n"), std::nullopt);
        QCOMPARE(readOptionalString(object, "s"), std::optional<QString>("x"));
        QCOMPARE(readBoolOr(object, "absent", true), true);
        QCOMPARE(readOptionalBool(object, "b"), std::optional<bool>(false));
        // The text holds the integer 1, which a real reader accepts and widens to 1.0.
        QCOMPARE(readOptionalDouble(object, "d"), std::optional<double>(1.0));
        // Objects and arrays come back as pointers, so absence is nullptr here and not nullopt.
        QCOMPARE(readOptionalObject(object, "n"), nullptr);
        QCOMPARE(readOptionalArray(object, "absent"), nullptr);

        // "3" is text, and text is not converted to a number even when it holds only digits.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readOptionalInt(object, "i"));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readOptionalString(object, "d"));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readOptionalBool(object, "d"));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readOptionalObject(object, "s"));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readOptionalArray(object, "s"));
    }

    void readsStringsBooleansAndReals_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Names the read function to apply; the test below takes anything other than "string" and
        // "bool" as readDouble.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("valid");

        QTest::newRow("string") << QByteArray(R"({"v":"Zoé"})") << "string" << true;
        QTest::newRow("number as string") << QByteArray(R"({"v":5})") << "string" << false;
        QTest::newRow("bool") << QByteArray(R"({"v":true})") << "bool" << true;
        QTest::newRow("1 as bool") << QByteArray(R"({"v":1})") << "bool" << false;
        QTest::newRow("text true as bool") << QByteArray(R"({"v":"true"})") << "bool" << false;
        QTest::newRow("integer as real") << QByteArray(R"({"v":3})") << "double" << true;
        QTest::newRow("text as real") << QByteArray(R"({"v":"3.5"})") << "double" << false;
        QTest::newRow("missing string") << QByteArray(R"({})") << "string" << false;
        QTest::newRow("null bool") << QByteArray(R"({"v":null})") << "bool" << false;
    }
    void readsStringsBooleansAndReals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reader);
        QFETCH(bool, valid);

        const boost::json::object object = objectOf(json);
        // A failing QCOMPARE returns from the lambda only, not from the test. That loses nothing,
        // as no check follows the call. In the invalid rows the read throws before its comparison
        // is made.
        const auto read = [&] {
            if (reader == "string")
                QCOMPARE(readString(object, "v"), QStringLiteral("Zoé"));
            else if (reader == "bool")
                QCOMPARE(readBool(object, "v"), true);
            else
                QCOMPARE(readDouble(object, "v"), 3.0);
        };
        if (valid)
            read();
        else
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, read());
    }

    void nestedRecordsAndListsFailAsAWholeNamingThePath()
    {
        const boost::json::object object =
            objectOf(R"({"owner":{"id":1,"nom":"A"},"members":[{"id":2,"nom":"B"},{"id":"3","nom":"C"}]})");
        QCOMPARE(readRecord(object, "owner", readPerson).nom, QStringLiteral("A"));
        QCOMPARE(readOptionalRecord(object, "absent", readPerson).has_value(), false);
        // A try block replaces the exception macro because the message is compared as well. QFAIL
        // ends the test if nothing is thrown.
        try {
            readRecordList(object, "members", readPerson);
            QFAIL("a faulty element must fail the whole list");
        } catch (const JsonTypeError &error) {
            // Indexes in the path count from zero: the first member is valid and the second has
            // "3" as its id, hence members[1].id.
            QCOMPARE(QByteArray(error.what()), QByteArray("members[1].id: expected an integer, got a string"));
        }

        // The list itself is an array, but its element is a number where a record needs an object.
        const boost::json::object notObjects = objectOf(R"({"members":[1]})");
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readRecordList(notObjects, "members", readPerson));
        // A null list gives nullopt, which a caller can tell from an empty list.
        QCOMPARE(readOptionalRecordList(objectOf(R"({"members":null})"), "members", readPerson), std::nullopt);
    }

    // The messages are compared whole, so a value slipping into one, such as the text under
    // "token", would fail the test.
    void errorTextsNameKeysButNeverValues()
    {
        const boost::json::object object = objectOf(R"({"token":"secret-value","owner":{}})");
        try {
            readInt(object, "token");
            QFAIL("expected a type error");
        } catch (const JsonTypeError &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("token: expected an integer, got a string"));
        }
        try {
            readRecord(object, "owner", readPerson);
            QFAIL("expected a type error");
        } catch (const JsonTypeError &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("owner.id: required key is missing"));
        }
    }
};

KELZA_TEST_GUILESS_MAIN(TestJsonReader)
#include "tst_json_reader.moc"
