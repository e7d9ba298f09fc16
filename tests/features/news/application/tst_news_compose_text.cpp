#include "features/news/application/news_compose_text.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

class TestNewsComposeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("single and double line breaks") << "un\ndeux\n\ntrois"
                                                       << "<p>un<br>deux</p><p>trois</p>";
        QTest::newRow("three line breaks") << "un\n\n\ndeux"
                                           << "<p>un</p><p>deux</p>";
        QTest::newRow("a tag at the end, breaks kept") << "un\n\ndeux <strong>"
                                                       << "un\n\ndeux <strong>";
        QTest::newRow("a tag at the start") << "<h2>Titre</h2>\ncorps"
                                            << "<h2>Titre</h2>\ncorps";
        QTest::newRow("a tag with attributes") << "voir <a href=\"https://x.ci\">ici</a>\nfin"
                                               << "voir <a href=\"https://x.ci\">ici</a>\nfin";
        QTest::newRow("lone < before a blank") << "a < b\nc"
                                               << "<p>a < b<br>c</p>";
        QTest::newRow("lone < before a digit") << "a <3 b"
                                               << "<p>a <3 b</p>";
        QTest::newRow("end tag alone is no tag") << "a </p> b"
                                                 << "<p>a </p> b</p>";
        QTest::newRow("surrounding blanks") << "  \n mot \n\n "
                                            << "<p>mot</p>";
        QTest::newRow("empty") << ""
                               << "<p></p>";
        QTest::newRow("blank") << " \n\t "
                               << "<p></p>";
    }
    void toHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(news_compose_text::toHtml(text), html);
    }

    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("empty text") << "" << 0 << 0 << "<strong>texte</strong>" << 22;
        QTest::newRow("no selection at all") << "abc" << -1 << -1 << "abc<strong>texte</strong>" << 25;
        QTest::newRow("caret inside") << "abcd" << 2 << 2 << "ab<strong>texte</strong>cd" << 24;
        QTest::newRow("selection") << "un mot ici" << 3 << 6 << "un <strong>mot</strong> ici" << 23;
        QTest::newRow("selection made backwards") << "un mot ici" << 6 << 3 << "un <strong>mot</strong> ici" << 23;
        QTest::newRow("over several lines") << "a\nb\nc" << 0 << 3 << "<strong>a\nb</strong>\nc" << 20;
        QTest::newRow("beyond the text") << "ab" << 1 << 9 << "a<strong>b</strong>" << 19;
    }
    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, result);
        QFETCH(int, caret);
        const news_compose_text::Insertion insertion = news_compose_text::wrap(
            text, start, end, QStringLiteral("<strong>"), QStringLiteral("</strong>"), QStringLiteral("texte"));
        QString changed = text;
        changed.replace(insertion.start, insertion.end - insertion.start, insertion.replacement);
        QCOMPARE(changed, result);
        QCOMPARE(insertion.caret, caret);
    }

    // UTF-16 offsets: a character outside the basic plane counts two.
    void wrapCountsUtf16Units()
    {
        const QString text = QStringLiteral("⚽😀 but");
        const auto insertion =
            news_compose_text::wrap(text, 3, 7, QStringLiteral("<em>"), QStringLiteral("</em>"), QString());
        QCOMPARE(insertion.replacement, QStringLiteral("<em> but</em>"));
        QCOMPARE(insertion.caret, 3 + 13);
    }
};

KELZA_TEST_MAIN(TestNewsComposeText)
#include "tst_news_compose_text.moc"
