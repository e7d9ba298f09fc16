/*
 * Checks the reading of a JSON member as text whatever its type. A row gives one member and the
 * text expected from it, and the test wraps that member in braces, parses it and reads the key
 * "v". Scalars become their plain text, lists and objects their compact JSON, and only null or a
 * missing key gives no text.
 */
#include "platform/json/json_codec.h"
#include "platform/json/lenient_text.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;

class TestLenientText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAnyValueAsText_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("text") << QByteArray(R"("v":"lu")") << std::optional<QString>(QStringLiteral("lu"));
        QTest::newRow("accents kept") << QByteArray(R"("v":"Réunion")")
                                      << std::optional<QString>(QStringLiteral("Réunion"));
        QTest::newRow("integer") << QByteArray(R"("v":12)") << std::optional<QString>(QStringLiteral("12"));
        QTest::newRow("negative") << QByteArray(R"("v":-3)") << std::optional<QString>(QStringLiteral("-3"));
        QTest::newRow("real") << QByteArray(R"("v":2.5)") << std::optional<QString>(QStringLiteral("2.5"));
        // The fraction is dropped when it is zero, so 2.0 and 2 give the same text.
        QTest::newRow("whole real") << QByteArray(R"("v":2.0)") << std::optional<QString>(QStringLiteral("2"));
        QTest::newRow("boolean") << QByteArray(R"("v":false)") << std::optional<QString>(QStringLiteral("false"));
        // Strings inside a list keep their JSON quotes, whereas a string read directly loses them.
        QTest::newRow("list") << QByteArray(R"("v":[1,"a"])") << std::optional<QString>(QStringLiteral(R"([1,"a"])"));
        QTest::newRow("object") << QByteArray(R"("v":{"a":1})") << std::optional<QString>(QStringLiteral(R"({"a":1})"));
        // Empty text is still a text: the optional holds an empty QString, unlike the two rows
        // below.
        QTest::newRow("empty text") << QByteArray(R"("v":"")") << std::optional<QString>(QString());
        QTest::newRow("null") << QByteArray(R"("v":null)") << std::optional<QString>();
        QTest::newRow("missing") << QByteArray(R"("w":1)") << std::optional<QString>();
    }
    void readsAnyValueAsText()
    {
        QFETCH(QByteArray, member);
        QFETCH(std::optional<QString>, text);
        // Kept in a variable because as_object() gives a reference into it.
        const boost::json::value parsed = json::parseJson("{" + member + "}");
        QCOMPARE(json::readLenientText(parsed.as_object(), "v"), text);
    }
};

KELZA_TEST_GUILESS_MAIN(TestLenientText)
#include "tst_lenient_text.moc"
