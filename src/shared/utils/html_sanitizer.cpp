#include "shared/utils/html_sanitizer.h"

#include "shared/utils/html_reader.h"
#include "shared/utils/media_url.h"

#include <QRegularExpression>
#include <QSet>

namespace kelza {

namespace {

// Elements kept, and those of them that have no end tag.
const QSet<QString> &keptElements()
{
    static const QSet<QString> kept = {
        QStringLiteral("p"),   QStringLiteral("br"), QStringLiteral("strong"),     QStringLiteral("b"),
        QStringLiteral("em"),  QStringLiteral("i"),  QStringLiteral("u"),          QStringLiteral("s"),
        QStringLiteral("h1"),  QStringLiteral("h2"), QStringLiteral("h3"),         QStringLiteral("h4"),
        QStringLiteral("h5"),  QStringLiteral("h6"), QStringLiteral("ul"),         QStringLiteral("ol"),
        QStringLiteral("li"),  QStringLiteral("a"),  QStringLiteral("blockquote"), QStringLiteral("span"),
        QStringLiteral("img"),
    };
    return kept;
}

bool isVoidElement(const QString &name)
{
    return name == u"br" || name == u"img";
}

QString escapedText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (c == u'"')
            out += QStringLiteral("&quot;");
        else
            out += c;
    }
    return out;
}

// Text as written between tags: character references kept, a bare "&", "<" and ">" escaped.
QString keptText(const QString &text)
{
    static const QRegularExpression reference(QStringLiteral("^&(#[xX][0-9a-fA-F]+|#[0-9]+|[a-zA-Z][a-zA-Z0-9]*);"));
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'&' && !reference.match(QStringView(text).mid(i, 40)).hasMatch())
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

std::optional<QString> attribute(const HtmlTag &tag, const QString &name)
{
    for (const auto &[key, value] : tag.attributes) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// The kept form of a start tag; an image refused becomes its alternative text.
QString keptStartTag(const HtmlTag &tag, const PictureAddress &pictureAddress)
{
    if (tag.name == u"a") {
        const std::optional<QString> href = attribute(tag, QStringLiteral("href"));
        if (href && isSafeLinkAddress(*href))
            return QStringLiteral("<a href=\"%1\">").arg(escapedText(href->trimmed()));
        return QStringLiteral("<a>");
    }
    if (tag.name == u"img") {
        const QString alt = attribute(tag, QStringLiteral("alt")).value_or(QString());
        const std::optional<QString> src = attribute(tag, QStringLiteral("src"));
        const std::optional<QUrl> address = src ? pictureAddress(*src) : std::nullopt;
        if (!address)
            return escapedText(alt);
        return QStringLiteral("<img src=\"%1\" alt=\"%2\">")
            .arg(escapedText(address->toString(QUrl::FullyEncoded)), escapedText(alt));
    }
    return QLatin1Char('<') + tag.name + QLatin1Char('>');
}

bool hasForbiddenCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c == u'\\' || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

} // namespace

bool isSafeLinkAddress(const QString &decodedHref)
{
    QString compact;
    for (const QChar c : decodedHref) {
        if (c.unicode() > 0x20 && c.unicode() != 0x7F)
            compact += c;
    }
    compact = compact.toLower();
    return compact.startsWith(u"http://") || compact.startsWith(u"https://") || compact.startsWith(u"mailto:");
}

QString sanitizeHtml(const QString &html, const PictureAddress &pictureAddress)
{
    const QSet<QString> &kept = keptElements();
    int picturesKept = 0;
    const PictureAddress withinTheCap = [&picturesKept, &pictureAddress](const QString &src) {
        if (picturesKept >= maxPostPictures || !pictureAddress)
            return std::optional<QUrl>();
        std::optional<QUrl> address = pictureAddress(src);
        if (address)
            ++picturesKept;
        return address;
    };
    HtmlReader reader(html);
    QString out;
    QStringList open;
    while (!reader.atEnd()) {
        out += keptText(reader.text());
        if (reader.atEnd())
            break;
        const std::optional<HtmlTag> tag = reader.tag();
        if (!tag)
            continue;
        if (!tag->end && dropsItsContent(tag->name)) {
            reader.skipContentOf(tag->name);
            continue;
        }
        if (!kept.contains(tag->name))
            continue;
        if (!tag->end) {
            out += keptStartTag(*tag, withinTheCap);
            if (!isVoidElement(tag->name))
                open.append(tag->name);
            continue;
        }
        const qsizetype at = open.lastIndexOf(tag->name);
        if (at < 0)
            continue;
        while (open.size() > at)
            out += QStringLiteral("</") + open.takeLast() + QLatin1Char('>');
    }
    while (!open.isEmpty())
        out += QStringLiteral("</") + open.takeLast() + QLatin1Char('>');
    return out;
}

PictureAddress mediaHostPictures(const QString &mediaBaseUrl)
{
    const QUrl base(mediaBaseUrl);
    return [base, mediaBaseUrl](const QString &src) -> std::optional<QUrl> {
        const QString written = src.trimmed();
        if (written.isEmpty() || hasForbiddenCharacter(written))
            return std::nullopt;
        static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
        const bool hasScheme = scheme.match(written).hasMatch();
        const QString lower = written.toLower();
        if (hasScheme && !lower.startsWith(u"http://") && !lower.startsWith(u"https://"))
            return std::nullopt;
        const std::optional<QString> address = mediaUrl(written, mediaBaseUrl);
        if (!address)
            return std::nullopt;
        const QUrl url(*address, QUrl::TolerantMode);
        if (!url.isValid() || url.scheme() != base.scheme() || url.host() != base.host() ||
            url.port(-1) != base.port(-1))
            return std::nullopt;
        return url;
    };
}

} // namespace kelza
