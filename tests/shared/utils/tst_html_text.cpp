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
        QTest::newRow("entities") << QString("A&nbsp;&amp;&nbsp;B &quot;C&quot; l&#39;équipe")
                                  << QString("A & B \"C\" l'équipe");
        QTest::newRow("every entity") << QString("2 à 1 &lt;3 &mdash; merci &eacute;norm&eacute;ment &apos;!")
                                      << QString("2 à 1 <3 — merci énormément '!");
        QTest::newRow("numeric references")
            << QString("&#233;t&#xE9; &#X2014; &#0; &#xD800; &#99999999999;") << QString("été — \uFFFD \uFFFD \uFFFD");
        QTest::newRow("decoded once") << QString("&amp;quot; &amp;lt;b&amp;gt;") << QString("&quot; &lt;b&gt;");
        QTest::newRow("decoded text opens no tag") << QString("&lt;b&gt;gras&lt;/b&gt;") << QString("<b>gras</b>");
        QTest::newRow("unknown names and bare ampersands stay")
            << QString("&zzz; AT&T &eacute &Eacute;") << QString("&zzz; AT&T &eacute É");
        QTest::newRow("line break") << QString("<strong>Annonce importante</strong><br>Entrainement")
                                    << QString("Annonce importante Entrainement");
        QTest::newRow("table cells")
            << QString("<table><tr><th>Club</th><th>Pts</th></tr><tr><td>Lions</td><td>12</td></tr></table>")
            << QString("Club Pts Lions 12");
        QTest::newRow("quote and other blocks")
            << QString("<blockquote>Citation</blockquote>Suite<hr>Fin") << QString("Citation Suite Fin");
        QTest::newRow("script and style dropped with their text")
            << QString("<p>Test hostile <script>alert(1)</script>Texte</p><STYLE>p{color:red}</STYLE>suivi")
            << QString("Test hostile Texte suivi");
        QTest::newRow("script that holds tags, end tag in capitals")
            << QString("a<script type=\"x\">if (a < b) '</p>';</SCRIPT >b") << QString("ab");
        QTest::newRow("script never closed") << QString("texte<script>alert(1)") << QString("texte");
        QTest::newRow("frame, form and title dropped")
            << QString("<title>T</title><iframe src=x>I</iframe><form><input>F</form>Corps") << QString("Corps");
        QTest::newRow("comments and declarations")
            << QString("<!DOCTYPE html>a<!-- <p>b</p> -->c<?xml x?>d") << QString("acd");
        QTest::newRow("quoted > inside a tag") << QString("<a title=\"1 > 0\" href='x>y'>lien</a>") << QString("lien");
        QTest::newRow("tag cut at the end") << QString("texte <a href=\"x") << QString("texte");
        QTest::newRow("less-than that opens nothing")
            << QString("1 <3 et a <= b, 2 </ 3") << QString("1 <3 et a <= b, 2 </ 3");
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
