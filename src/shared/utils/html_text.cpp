#include "shared/utils/html_text.h"

#include "shared/utils/html_entities.h"
#include "shared/utils/html_reader.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace kelza {

namespace {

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

} // namespace

QString stripHtml(const QString &html)
{
    QString text;
    text.reserve(html.size());
    HtmlReader reader(html);
    while (!reader.atEnd()) {
        text += decodeCharacterReferences(reader.text());
        if (reader.atEnd())
            break;
        const std::optional<HtmlTag> tag = reader.tag();
        if (!tag)
            continue;
        if (!tag->end && dropsItsContent(tag->name))
            reader.skipContentOf(tag->name);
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
