/*
 * Runs the regular expression from legacyPasswordRule() over sample passwords and compares whether
 * it matches with the verdict in the row.
 */
#include "shared/utils/password_rule.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QTest>

using namespace kelza;

class TestPasswordRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("8 characters") << QString("Abcdefg1!") << true;
        // This password has just enough of everything: 8 characters, a capital, a digit and a
        // special. Rows below change one thing in it, so a failure points to one part of the rule.
        QTest::newRow("exactly 8") << QString("A1!abcde") << true;
        QTest::newRow("7 characters") << QString("A1!abcd") << false;
        QTest::newRow("hyphen is no special") << QString("A1-abcde") << false;
        QTest::newRow("equals is no special") << QString("A1=abcde") << false;
        QTest::newRow("double quote is no special") << QString("A1\"abcde") << false;
        QTest::newRow("backslash is no special") << QString("A1\\abcde") << false;
        QTest::newRow("brackets count") << QString("A1[abcde") << true;
        QTest::newRow("backquote counts") << QString("A1`abcde") << true;
        QTest::newRow("no upper case") << QString("a1!abcde") << false;
        QTest::newRow("accented capital is no A-Z") << QString("É1!abcde") << false;
        QTest::newRow("no digit") << QString("Ab!abcde") << false;
        // A "$" in a Perl-style pattern also matches just before a final line break, so a pattern
        // closed by it alone would let this one through.
        QTest::newRow("final line break") << QString("A1!abcde\n") << false;
        QTest::newRow("inner line break") << QString("A1!ab\ncde") << false;
        QTest::newRow("carriage return") << QString("A1!abcde\r") << false;
        QTest::newRow("blanks count") << QString("A1! bcde ") << true;
        QTest::newRow("empty") << QString() << false;
    }

    void rule()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        // match() looks for the pattern anywhere in the text, so only the pattern's own anchors
        // make it judge the whole password.
        QCOMPARE(legacyPasswordRule().match(password).hasMatch(), accepted);
    }
};

KELZA_TEST_GUILESS_MAIN(TestPasswordRule)
#include "tst_password_rule.moc"
