#include "platform/ui/length_limit.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza::ui;

class TestLengthLimit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // From nine tenths of the limit the counter says what is left; past the limit the excess
    // is said instead, counts grouped the French way.
    void textsOfALength_data()
    {
        QTest::addColumn<int>("most");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("excess");
        QTest::newRow("empty") << 1000 << 0 << QString() << QString();
        QTest::newRow("just before nine tenths") << 1000 << 899 << QString() << QString();
        QTest::newRow("nine tenths") << 1000 << 900 << u"100 caractères restants"_qs << QString();
        QTest::newRow("one left") << 1000 << 999 << u"1 caractère restant"_qs << QString();
        QTest::newRow("none left") << 1000 << 1000 << u"0 caractère restant"_qs << QString();
        QTest::newRow("one too many") << 1000 << 1001 << QString() << u"1\u202F000 caractères maximum : 1 de trop"_qs;
        QTest::newRow("thousands left") << 20000 << 18000 << u"2\u202F000 caractères restants"_qs << QString();
        QTest::newRow("thousands too many")
            << 20000 << 1234567 << QString() << u"20\u202F000 caractères maximum : 1\u202F214\u202F567 de trop"_qs;
    }

    void textsOfALength()
    {
        QFETCH(int, most);
        QFETCH(int, length);
        QFETCH(QString, counter);
        QFETCH(QString, excess);
        const LengthLimit limit(most);
        QCOMPARE(limit.counterText(length), counter);
        QCOMPARE(limit.excessText(length), excess);
    }

    // A limit counts characters, or what its own count says (the form a text is sent in).
    void countsAsItIsTold()
    {
        QCOMPARE(LengthLimit(10).lengthOf(QStringLiteral("été")), 3);
        const LengthLimit sent(10, [](const QString &text) { return QStringLiteral("<p>%1</p>").arg(text).size(); });
        QCOMPARE(sent.lengthOf(QStringLiteral("été")), 10);
        QVERIFY(!LengthLimit().isSet());
        QCOMPARE(LengthLimit().excessText(1'000'000), QString());
        QCOMPARE(LengthLimit().counterText(0), QString());
    }
};

KELZA_TEST_MAIN(TestLengthLimit)
#include "tst_length_limit.moc"
