#include "platform/json/unpaired_surrogates.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza::json;

class TstUnpairedSurrogates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the escape of a half pair standing alone becomes "\ufffd"; a whole pair, any other
    // escape and an escaped backslash followed by "ud800" stay as they are.
    void replacesTheEscapesOfUnpairedSurrogates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("high alone") << QByteArray("[\"x\\ud800y\"]") << QByteArray("[\"x\\ufffdy\"]");
        QTest::newRow("low alone") << QByteArray("[\"\\uDC00\"]") << QByteArray("[\"\\ufffd\"]");
        QTest::newRow("high at the end") << QByteArray("[\"a\\ud83d\"]") << QByteArray("[\"a\\ufffd\"]");
        QTest::newRow("high before a high of a pair")
            << QByteArray("[\"\\ud800\\ud83d\\ude00\"]") << QByteArray("[\"\\ufffd\\ud83d\\ude00\"]");
        QTest::newRow("high before another escape") << QByteArray("[\"\\ud800\\n\"]") << QByteArray("[\"\\ufffd\\n\"]");
        QTest::newRow("in a key") << QByteArray("{\"\\udfff\":1}") << QByteArray("{\"\\ufffd\":1}");
        QTest::newRow("pair") << QByteArray("[\"\\ud83d\\ude00\"]") << QByteArray();
        QTest::newRow("escaped backslash") << QByteArray("[\"\\\\ud800\"]") << QByteArray();
        QTest::newRow("other escapes") << QByteArray("[\"\\u00e9\\t\\/\"]") << QByteArray();
        // The text ends after two hex digits, so reading four without checking the length would
        // run past the end.
        QTest::newRow("cut escape") << QByteArray("[\"\\ud8") << QByteArray();
    }

    void replacesTheEscapesOfUnpairedSurrogates()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        const std::optional<QByteArray> repaired = withUnpairedSurrogatesReplaced(text);
        QCOMPARE(repaired.has_value(), !expected.isEmpty());
        if (repaired)
            QCOMPARE(*repaired, expected);
    }
};

KELZA_TEST_GUILESS_MAIN(TstUnpairedSurrogates)
#include "tst_unpaired_surrogates.moc"
