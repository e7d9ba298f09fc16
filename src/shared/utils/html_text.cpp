#include "shared/utils/html_text.h"

#include "shared/utils/html_entities.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace kelza {

namespace {

// Elements the sanitizer drops with their content: the reader never sees their text.
bool hidesItsContent(const QString &name)
{
    static const QSet<QString> hidden = {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("iframe"),
                                         QStringLiteral("object"), QStringLiteral("head"),  QStringLiteral("title"),
                                         QStringLiteral("form")};
    return hidden.contains(name);
}

// Elements that start or end a block, a line or a cell: the texts either side of them read as
// two words.
bool separatesText(const QString &name)
{
    static const QSet<QString> separating = {
        QStringLiteral("p"),       QStringLiteral("div"),     QStringLiteral("h1"),
        QStringLiteral("h2"),      QStringLiteral("h3"),      QStringLiteral("h4"),
        QStringLiteral("h5"),      QStringLiteral("h6"),      QStringLiteral("ul"),
        QStringLiteral("ol"),      QStringLiteral("li"),      QStringLiteral("dl"),
        QStringLiteral("dt"),      QStringLiteral("dd"),      QStringLiteral("blockquote"),
        QStringLiteral("pre"),     QStringLiteral("br"),      QStringLiteral("hr"),
        QStringLiteral("table"),   QStringLiteral("caption"), QStringLiteral("thead"),
        QStringLiteral("tbody"),   QStringLiteral("tfoot"),   QStringLiteral("tr"),
        QStringLiteral("td"),      QStringLiteral("th"),      QStringLiteral("section"),
        QStringLiteral("article"), QStringLiteral("header"),  QStringLiteral("footer"),
        QStringLiteral("aside"),   QStringLiteral("nav"),     QStringLiteral("main"),
        QStringLiteral("address"), QStringLiteral("figure"),  QStringLiteral("figcaption"),
        QStringLiteral("details"), QStringLiteral("summary"), QStringLiteral("img"),
    };
    return separating.contains(name);
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

struct HtmlTag
{
    QString name; // lower case; empty for a comment or a declaration
    bool end = false;
    qsizetype next = 0; // just after the tag
};

// Where the tag that opens at `from` ends ('>' outside a quoted value), or -1 when the text
// ends inside it.
qsizetype tagClose(const QString &html, qsizetype from)
{
    for (qsizetype i = from; i < html.size(); ++i) {
        if (html.at(i) == u'>')
            return i;
        if (html.at(i) != u'=')
            continue;
        qsizetype value = i + 1;
        while (value < html.size() && html.at(value).isSpace())
            ++value;
        if (value < html.size() && (html.at(value) == u'"' || html.at(value) == u'\'')) {
            const qsizetype close = html.indexOf(html.at(value), value + 1);
            if (close < 0)
                return -1;
            i = close;
        }
    }
    return -1;
}

// The markup that the "<" at `at` opens; none when it opens nothing (it is text). A tag cut by
// the end of the text runs to that end.
std::optional<HtmlTag> readTag(const QString &html, qsizetype at)
{
    const QChar next = at + 1 < html.size() ? html.at(at + 1) : QChar();
    if (next == u'!' || next == u'?') {
        const bool comment = QStringView(html).mid(at, 4) == u"<!--";
        const qsizetype end = comment ? html.indexOf(QStringLiteral("-->"), at + 4) : html.indexOf(u'>', at);
        return HtmlTag{{}, false, end < 0 ? html.size() : end + (comment ? 3 : 1)};
    }
    HtmlTag tag;
    tag.end = next == u'/';
    qsizetype nameEnd = at + (tag.end ? 2 : 1);
    if (nameEnd >= html.size() || !isAsciiLetter(html.at(nameEnd)))
        return std::nullopt;
    const qsizetype nameStart = nameEnd;
    while (nameEnd < html.size() && (isAsciiLetter(html.at(nameEnd)) || html.at(nameEnd).isDigit()))
        ++nameEnd;
    tag.name = html.mid(nameStart, nameEnd - nameStart).toLower();
    const qsizetype close = tagClose(html, nameEnd);
    tag.next = close < 0 ? html.size() : close + 1;
    return tag;
}

// Just after the end tag of `name` that follows `from`, or the end of the text.
qsizetype afterEndTag(const QString &html, qsizetype from, const QString &name)
{
    const QString endTag = QStringLiteral("</") + name;
    for (qsizetype found = html.indexOf(endTag, from, Qt::CaseInsensitive); found >= 0;
         found = html.indexOf(endTag, found + endTag.size(), Qt::CaseInsensitive)) {
        const qsizetype after = found + endTag.size();
        if (after < html.size() && (isAsciiLetter(html.at(after)) || html.at(after).isDigit()))
            continue;
        const qsizetype close = html.indexOf(u'>', after);
        return close < 0 ? html.size() : close + 1;
    }
    return html.size();
}

// `text` with its character references decoded, added to `out`; a name HTML does not define
// stays as written.
void appendDecoded(QString &out, const QString &text)
{
    static const QRegularExpression reference(QStringLiteral("&(#[xX][0-9a-fA-F]+|#[0-9]+|[a-zA-Z][a-zA-Z0-9]*);"));
    qsizetype from = 0;
    for (auto found = reference.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const QString body = match.captured(1);
        std::optional<char32_t> character;
        if (body.startsWith(u'#')) {
            const bool hex = body.at(1) == u'x' || body.at(1) == u'X';
            bool read = false;
            const uint code = body.mid(hex ? 2 : 1).toUInt(&read, hex ? 16 : 10);
            // What no character can be written as reads as the replacement character.
            const bool valid = read && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
            character = valid ? char32_t(code) : char32_t(0xFFFD);
        } else {
            character = namedCharacter(body);
        }
        if (character)
            out += QString::fromUcs4(&*character, 1);
        else
            out += match.capturedView(0);
    }
    out += QStringView(text).mid(from);
}

} // namespace

QString stripHtml(const QString &html)
{
    QString text;
    text.reserve(html.size());
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype open = html.indexOf(u'<', at);
        const qsizetype stop = open < 0 ? html.size() : open;
        appendDecoded(text, html.mid(at, stop - at));
        at = stop;
        if (at >= html.size())
            break;
        const std::optional<HtmlTag> tag = readTag(html, at);
        if (!tag) {
            text += u'<';
            ++at;
            continue;
        }
        at = tag->next;
        if (tag->name.isEmpty())
            continue;
        if (!tag->end && hidesItsContent(tag->name))
            at = afterEndTag(html, at, tag->name);
        else if (separatesText(tag->name))
            text += u' ';
    }
    return text.simplified();
}

QString truncateWords(const QString &text, int count)
{
    const QStringList words = text.split(u' ');
    if (words.size() <= count)
        return text;
    return words.first(qMax(count, 0)).join(u' ') + QChar(0x2026);
}

std::optional<QString> firstImageFromHtml(const QString &html)
{
    static const QRegularExpression image(QStringLiteral(R"(<img[^>]+src=["']([^"']+)["'])"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = image.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace kelza
