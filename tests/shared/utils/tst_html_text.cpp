#include "shared/utils/html_text.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

class TestHtmlText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stripHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paragraphs") << QString("<p>Victoire</p><p>Match nul</p>") << QString("Victoire Match nul");
        QTest::newRow("blocks in capitals")
            << QString("<H2>Titre</H2><DIV>a</DIV><ul><li>x</li><li>y</li></ul>") << QString("Titre a x y");
        QTest::newRow("inline tags run together") << QString("<b>Gr</b><i>and</i>") << QString("Grand");
        QTest::newRow("tag with attributes") << QString("Voir <a href=\"x\">ici</a>.") << QString("Voir ici.");
        QTest::newRow("less-than without tag") << QString("a < b") << QString("a < b");
        QTest::newRow("entities") << QString("A&nbsp;&amp;&nbsp;B &quot;C&quot; l&#39;équipe")
                                  << QString("A & B \"C\" l'équipe");
        QTest::newRow("decoded in order") << QString("&amp;quot;") << QString("\"");
        QTest::newRow("other entities stay") << QString("&lt;b&gt; &eacute;") << QString("&lt;b&gt; &eacute;");
        QTest::newRow("white space") << QString("  <p>a\n\n\tb</p>  c ") << QString("a b c");
        QTest::newRow("empty") << QString() << QString();
    }

    void stripHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(kelza::stripHtml(html), expected);
    }

    void truncateWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exactly count") << QString("un deux trois") << 3 << QString("un deux trois");
        QTest::newRow("count + 1") << QString("un deux trois quatre") << 3 << QString("un deux trois…");
        QTest::newRow("fewer") << QString("un") << 10 << QString("un");
        QTest::newRow("double blank is a word") << QString("un  deux") << 2 << QString("un …");
        QTest::newRow("zero") << QString("un deux") << 0 << QString("…");
    }

    void truncateWords()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(kelza::truncateWords(text, count), expected);
    }

    void firstImageFromHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("double quotes") << QString("<p>x</p><img class=\"c\" src=\"/storage/a.jpg\"><img src=\"b.jpg\">")
                                       << QString("/storage/a.jpg");
        QTest::newRow("capitals, single quotes")
            << QString("<IMG SRC='https://h/p.png' alt=x>") << QString("https://h/p.png");
        QTest::newRow("first tag has none") << QString("<img alt=\"x\"><img src=\"b.jpg\">") << QString("b.jpg");
        QTest::newRow("no src") << QString("<img alt=\"x\">") << QString();
        QTest::newRow("unquoted src") << QString("<img src=a.jpg>") << QString();
        QTest::newRow("no image") << QString("<p>texte</p>") << QString();
    }

    void firstImageFromHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        const std::optional<QString> found = kelza::firstImageFromHtml(html);
        QCOMPARE(found.value_or(QString()), expected);
        QCOMPARE(found.has_value(), !expected.isEmpty());
    }
};

KELZA_TEST_GUILESS_MAIN(TestHtmlText)
#include "tst_html_text.moc"
