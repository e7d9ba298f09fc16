#include "shared/utils/html_sanitizer.h"
#include "shared/utils/html_text.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

const QString sanitizerMediaBase = QStringLiteral("http://media.test:8787");

// The sanitiser with the media host's pictures, recording every address asked.
QString sanitizedWithRecord(const QString &html, QStringList *asked = nullptr)
{
    const PictureAddress onMediaHost = mediaHostPictures(sanitizerMediaBase);
    return sanitizeHtml(html, [&](const QString &src) {
        const std::optional<QUrl> url = onMediaHost(src);
        if (asked && url)
            asked->append(url->toString());
        return url;
    });
}

} // namespace

class TestHtmlSanitizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsOnlyTheSafeSubset_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("kept");

        QTest::newRow("plain post") << "<h2>Titre</h2><p>Un <strong>mot</strong> et <em>un</em> <u>autre</u>.</p>"
                                    << "<h2>Titre</h2><p>Un <strong>mot</strong> et <em>un</em> <u>autre</u>.</p>";
        QTest::newRow("lists and quote") << "<ul><li>a</li></ul><ol><li>b</li></ol><blockquote><s>c</s></blockquote>"
                                         << "<ul><li>a</li></ul><ol><li>b</li></ol><blockquote><s>c</s></blockquote>";
        QTest::newRow("tag names in any case") << "<P><B>gras</B><BR></P>"
                                               << "<p><b>gras</b><br></p>";
        QTest::newRow("script with its content") << "<p>a</p><script>alert(1)</script><p>b</p>"
                                                 << "<p>a</p><p>b</p>";
        QTest::newRow("script end in any case") << "x<SCRIPT type=x>var a = '</p>';</ScRiPt >y"
                                                << "xy";
        QTest::newRow("script never closed") << "x<script>alert(1)"
                                             << "x";
        QTest::newRow("style sheet") << "<style>p { display: none }</style><p>vu</p>"
                                     << "<p>vu</p>";
        QTest::newRow("style attribute") << "<p style=\"color: white; font-size: 1px\">caché</p>"
                                         << "<p>caché</p>";
        QTest::newRow("class and id") << "<span class=\"x\" id=\"y\">t</span>"
                                      << "<span>t</span>";
        QTest::newRow("event attributes") << "<p onclick=\"alert(1)\" ONMOUSEOVER=x>t</p>"
                                          << "<p>t</p>";
        QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">lien</a>"
                                         << "<a>lien</a>";
        QTest::newRow("javascript link behind references") << "<a href=\"&#106;ava&#x73;cript&colon;alert(1)\">lien</a>"
                                                           << "<a>lien</a>";
        QTest::newRow("javascript link split by a tab") << "<a href=\"jav&#9;ascript:alert(1)\">l</a>"
                                                        << "<a>l</a>";
        QTest::newRow("file link") << "<a href=\"file:///etc/passwd\">l</a>"
                                   << "<a>l</a>";
        QTest::newRow("relative link") << "<a href=\"/teams/1\">l</a>"
                                       << "<a>l</a>";
        QTest::newRow("web and mail links")
            << "<a href='https://kelza.test/a?b=1&amp;c=2' target=_blank>w</a><a href=MAILTO:x@y.ci>m</a>"
            << "<a href=\"https://kelza.test/a?b=1&amp;c=2\">w</a><a href=\"MAILTO:x@y.ci\">m</a>";
        QTest::newRow("quote in an address") << "<a href='https://a.test/\"><script>'>l</a>"
                                             << "<a href=\"https://a.test/&quot;&gt;&lt;script&gt;\">l</a>";
        QTest::newRow("iframe object embed") << "<iframe src=\"https://x.test\">in</iframe><object>o</object>"
                                                "<embed src=x.swf>t"
                                             << "t";
        QTest::newRow("link and meta") << "<link rel=stylesheet href=x.css><meta http-equiv=refresh content=0>t"
                                       << "t";
        QTest::newRow("head title form") << "<head><title>T</title></head><form action=x><p>f</p></form>after"
                                         << "after";
        QTest::newRow("unknown tags keep their text") << "<div><font color=red>rouge</font><marquee>m</marquee></div>"
                                                      << "rougem";
        QTest::newRow("nested and unclosed") << "<p><strong><em>a</strong> b"
                                             << "<p><strong><em>a</em></strong> b</p>";
        QTest::newRow("end tags that close nothing") << "</p>a</strong><p>b</em></p>"
                                                     << "a<p>b</p>";
        QTest::newRow("comment and declaration") << "<!DOCTYPE html><!-- <script>x</script> -->t<?php echo 1 ?>"
                                                 << "t";
        QTest::newRow("lone angle brackets") << "a < b > 3 <3 </ x"
                                             << "a &lt; b &gt; 3 &lt;3 &lt;/ x";
        QTest::newRow("references kept, bare ampersand escaped")
            << "<p>&lt;script&gt; &amp; &eacute; &#39; AT&T</p>"
            << "<p>&lt;script&gt; &amp; &eacute; &#39; AT&amp;T</p>";
        QTest::newRow("tag cut by the end") << "<p>a</p><img src=\"x.png\" alt=\"x"
                                            << "<p>a</p>";
        QTest::newRow("huge sizes") << "<h1 style=\"font-size:900px\" width=99999>T</h1>"
                                    << "<h1>T</h1>";
    }
    void keepsOnlyTheSafeSubset()
    {
        QFETCH(QString, html);
        QFETCH(QString, kept);
        QCOMPARE(sanitizedWithRecord(html), kept);
    }

    void picturesLoadFromTheMediaHostOnly_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QStringList>("loads");

        const QString stored = sanitizerMediaBase + QStringLiteral("/storage/news/a.png");
        QTest::newRow("relative path") << "<img src=\"news/a.png\" alt=\"Affiche\" width=5000 onerror=x>"
                                       << "<img src=\"" + stored + "\" alt=\"Affiche\">" << QStringList{stored};
        QTest::newRow("storage path") << "<img src=\"/storage/news/a.png\">"
                                      << "<img src=\"" + stored + "\" alt=\"\">" << QStringList{stored};
        QTest::newRow("address on the media host") << "<IMG SRC=\"" + stored + "\" ALT=a>"
                                                   << "<img src=\"" + stored + "\" alt=\"a\">" << QStringList{stored};
        QTest::newRow("another host") << "<img src=\"http://evil.test/a.png\" alt=\"Photo\">"
                                      << "Photo" << QStringList{};
        QTest::newRow("another port") << "<img src=\"http://media.test:9999/storage/a.png\" alt=\"P\">"
                                      << "P" << QStringList{};
        QTest::newRow("https on an http host") << "<img src=\"https://media.test:8787/storage/a.png\" alt=\"P\">"
                                               << "P" << QStringList{};
        QTest::newRow("local file") << "<img src=\"file:///dev/zero\" alt=\"F\">"
                                    << "F" << QStringList{};
        QTest::newRow("resource") << "<img src=\"qrc:/assets/branding/logo.png\" alt=\"Q\">"
                                  << "Q" << QStringList{};
        QTest::newRow("data address") << "<img src=\"data:image/png;base64,iVBORw0KGgo=\" alt=\"D\">"
                                      << "D" << QStringList{};
        QTest::newRow("windows path") << "<img src=\"C:\\Windows\\win.ini\" alt=\"W\">"
                                      << "W" << QStringList{};
        QTest::newRow("scheme behind a reference") << "<img src=\"fil&#101;:///etc/passwd\" alt=\"R\">"
                                                   << "R" << QStringList{};
        QTest::newRow("no address") << "<img alt=\"&lt;b&gt;\">"
                                    << "&lt;b&gt;" << QStringList{};

        // Past the most pictures a post shows, a picture is only its alternative text and
        // is never asked for.
        const QString pictureHtml = QStringLiteral("<img src=\"news/a.png\">");
        const QString keptPicture = "<img src=\"" + stored + "\" alt=\"\">";
        QTest::newRow("pictures past the most a post shows")
            << pictureHtml.repeated(maxPostPictures) + "<img src=\"news/a.png\" alt=\"Une de trop\">" + pictureHtml
            << keptPicture.repeated(maxPostPictures) + "Une de trop"
            << QStringList(QList<QString>(maxPostPictures, stored));
    }
    void picturesLoadFromTheMediaHostOnly()
    {
        QFETCH(QString, html);
        QFETCH(QString, kept);
        QFETCH(QStringList, loads);
        QStringList asked;
        QCOMPARE(sanitizedWithRecord(html, &asked), kept);
        QCOMPARE(asked, loads);
    }

    // A picture's alternative text reads its character references as the post's text does:
    // a refused picture shows the same words as the text around it, a kept one carries them.
    void alternativeTextReadsAsThePostText_data()
    {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("named") << "Affiche de l'&eacute;t&eacute;"
                               << "Affiche de l'été";
        QTest::newRow("named, case matters") << "&Eacute;quipe &EACUTE;"
                                             << "Équipe &EACUTE;";
        QTest::newRow("decimal and hexadecimal") << "&#233;t&#xE9; &#X2014; &#39;"
                                                 << "été — '";
        QTest::newRow("no character") << "&#0; &#xD800; &#99999999999;"
                                      << "\uFFFD \uFFFD \uFFFD";
        QTest::newRow("decoded once") << "&amp;eacute; &amp;lt;b&amp;gt;"
                                      << "&eacute; &lt;b&gt;";
        QTest::newRow("unknown, unfinished or bare") << "&zzz; &eacute &#233 AT&T"
                                                     << "&zzz; &eacute &#233 AT&T";
    }
    void alternativeTextReadsAsThePostText()
    {
        QFETCH(QString, alt);
        QFETCH(QString, shown);
        QCOMPARE(stripHtml(QStringLiteral("<p>") + alt + QStringLiteral("</p>")), shown);
        const QString refused = sanitizedWithRecord(QStringLiteral("<img src=\"http://evil.test/a.png\" alt=\"") + alt +
                                                    QStringLiteral("\">"));
        QCOMPARE(stripHtml(refused), shown);
        const QString stored = sanitizerMediaBase + QStringLiteral("/storage/news/a.png");
        const QString kept =
            sanitizedWithRecord(QStringLiteral("<img src=\"news/a.png\" alt=\"") + alt + QStringLiteral("\">"));
        QString escaped = shown;
        escaped.replace(u'&', QStringLiteral("&amp;"))
            .replace(u'<', QStringLiteral("&lt;"))
            .replace(u'>', QStringLiteral("&gt;"));
        QCOMPARE(kept,
                 QStringLiteral("<img src=\"") + stored + QStringLiteral("\" alt=\"") + escaped +
                     QStringLiteral("\">"));
    }

    void linkAddresses_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("safe");
        QTest::newRow("https") << "https://a.test" << true;
        QTest::newRow("http upper case") << "HTTP://a.test" << true;
        QTest::newRow("mailto") << "mailto:a@b.ci" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("blank inside the scheme") << " java script:alert(1)" << false;
        QTest::newRow("vbscript") << "vbscript:x" << false;
        QTest::newRow("data") << "data:text/html,<script>" << false;
        QTest::newRow("telephone") << "tel:+225" << false;
        QTest::newRow("relative") << "news/1" << false;
    }
    void linkAddresses()
    {
        QFETCH(QString, href);
        QFETCH(bool, safe);
        QCOMPARE(isSafeLinkAddress(href), safe);
    }
};

KELZA_TEST_MAIN(TestHtmlSanitizer)
#include "tst_html_sanitizer.moc"
