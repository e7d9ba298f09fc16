#include "shared/utils/html_reader.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// What the reader finds in `html`, in order: texts in brackets, tags as "<name a=v>" or
// "</name>", "-" for what it skips; the content of a script, a style… is skipped.
QString readerTrace(const QString &html)
{
    HtmlReader reader(html);
    QStringList trace;
    while (!reader.atEnd()) {
        if (const QString text = reader.text(); !text.isEmpty())
            trace.append(QLatin1Char('[') + text + QLatin1Char(']'));
        if (reader.atEnd())
            break;
        const std::optional<HtmlTag> tag = reader.tag();
        if (!tag) {
            trace.append(QStringLiteral("-"));
            continue;
        }
        QString written = (tag->end ? QStringLiteral("</") : QStringLiteral("<")) + tag->name;
        for (const auto &[name, value] : tag->attributes)
            written += QLatin1Char(' ') + name + QLatin1Char('=') + value;
        trace.append(written + QLatin1Char('>'));
        if (!tag->end && dropsItsContent(tag->name))
            reader.skipContentOf(tag->name);
    }
    return trace.join(QLatin1Char(' '));
}

} // namespace

class TestHtmlReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTextAndTags_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("trace");
        QTest::newRow("texts and tags, names in lower case")
            << QString("a<P>b</P >c") << QString("[a] <p> [b] </p> [c]");
        QTest::newRow("less-than that opens nothing stays in the text, references as written")
            << QString("1 <3 &amp; a <= b </ 2<br/>") << QString("[1 <3 &amp; a <= b </ 2] <br>");
        QTest::newRow("attributes: quoted >, unquoted, bare; values decoded")
            << QString("<a TITLE=\"1 > 0\" href='&amp;x&#x3A;' data=y checked>l</a>")
            << QString("<a title=1 > 0 href=&x: data=y checked=> [l] </a>");
        QTest::newRow("comments and declarations skipped")
            << QString("<!DOCTYPE html>a<!-- <p>b</p> -->c<?xml x?>") << QString("- [a] - [c] -");
        QTest::newRow("content dropped up to its own end tag, in any case")
            << QString("<script>if (a < b) '</scripts>';</SCRIPT >d") << QString("<script> [d]");
        QTest::newRow("end tag never comes") << QString("x<style>p{}") << QString("[x] <style>");
        QTest::newRow("tag cut by the end of the text") << QString("texte <a href=\"x>") << QString("[texte ] -");
    }

    void readsTextAndTags()
    {
        QFETCH(QString, html);
        QFETCH(QString, trace);
        QCOMPARE(readerTrace(html), trace);
    }
};

KELZA_TEST_MAIN(TestHtmlReader)
#include "tst_html_reader.moc"
