#include "shared/utils/html_sanitizer.h"

#include "shared/utils/media_url.h"

#include <QHash>
#include <QList>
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

// Elements dropped with everything up to their end tag.
bool dropsItsContent(const QString &name)
{
    static const QSet<QString> dropped = {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("iframe"),
                                          QStringLiteral("object"), QStringLiteral("head"),  QStringLiteral("title"),
                                          QStringLiteral("form")};
    return dropped.contains(name);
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

// The character references of HTML that posts use, decoded; an unknown one stays as written.
QString decodedReferences(const QString &text)
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},      {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},       {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},     {QStringLiteral("nbsp"), QString(QChar(0xA0))},
        {QStringLiteral("colon"), QStringLiteral(":")},    {QStringLiteral("tab"), QStringLiteral("\t")},
        {QStringLiteral("newline"), QStringLiteral("\n")},
    };
    static const QRegularExpression reference(QStringLiteral("&(#[xX][0-9a-fA-F]+|#[0-9]+|[a-zA-Z][a-zA-Z0-9]*);?"));
    QString out;
    qsizetype from = 0;
    auto match = reference.globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        out += text.mid(from, found.capturedStart() - from);
        const QString body = found.captured(1);
        QString decoded = found.captured(0);
        if (body.startsWith(u'#')) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
            const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
            const char32_t character = ok && code > 0 && code <= 0x10FFFF ? char32_t(code) : char32_t(0xFFFD);
            decoded = QString::fromUcs4(&character, 1);
        } else if (named.contains(body.toLower())) {
            decoded = named.value(body.toLower());
        }
        out += decoded;
        from = found.capturedEnd();
    }
    out += text.mid(from);
    return out;
}

// Text as written between tags: character references kept, a bare "&" and ">" escaped.
QString keptText(const QString &text)
{
    static const QRegularExpression reference(QStringLiteral("^&(#[xX][0-9a-fA-F]+|#[0-9]+|[a-zA-Z][a-zA-Z0-9]*);"));
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'&' && !reference.match(QStringView(text).mid(i, 40)).hasMatch())
            out += QStringLiteral("&amp;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

bool isNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':' || c == u'_';
}

struct Tag
{
    QString name; // lower case
    bool end = false;
    QList<std::pair<QString, QString>> attributes; // lower-case names, decoded values
};

// Reads the tags and the text of a fragment one after the other.
class HtmlReader
{
public:
    explicit HtmlReader(const QString &html)
        : m_html(html)
    { }

    bool atEnd() const { return m_at >= m_html.size(); }

    // The text up to the next tag, as written ("<" that opens no tag included, escaped).
    QString text()
    {
        QString out;
        while (!atEnd()) {
            const qsizetype next = m_html.indexOf(u'<', m_at);
            const qsizetype stop = next < 0 ? m_html.size() : next;
            out += keptText(m_html.mid(m_at, stop - m_at));
            m_at = stop;
            if (atEnd() || opensMarkup())
                break;
            out += QStringLiteral("&lt;");
            ++m_at;
        }
        return out;
    }

    // The tag at the reading position (after text()); none for a comment, a declaration or
    // a tag cut by the end of the fragment, which are skipped.
    std::optional<Tag> tag()
    {
        const QChar next = peek(1);
        if (next == u'!' || next == u'?') {
            skipDeclaration();
            return std::nullopt;
        }
        Tag tag;
        m_at += 1;
        if (peek() == u'/') {
            tag.end = true;
            m_at += 1;
        }
        tag.name = readName().toLower();
        if (!readAttributes(tag)) {
            m_at = m_html.size(); // the rest of the fragment is inside the tag
            return std::nullopt;
        }
        return tag;
    }

    // Skips everything up to and including the end tag of `name` (or to the end).
    void skipContentOf(const QString &name)
    {
        const QString end = QStringLiteral("</") + name;
        qsizetype found = m_at;
        while (true) {
            found = m_html.indexOf(end, found, Qt::CaseInsensitive);
            if (found < 0) {
                m_at = m_html.size();
                return;
            }
            const QChar after = found + end.size() < m_html.size() ? m_html.at(found + end.size()) : QChar();
            if (!isNameChar(after))
                break;
            found += end.size();
        }
        const qsizetype close = m_html.indexOf(u'>', found);
        m_at = close < 0 ? m_html.size() : close + 1;
    }

private:
    QChar peek(qsizetype ahead = 0) const { return m_at + ahead < m_html.size() ? m_html.at(m_at + ahead) : QChar(); }

    // Whether the "<" at the reading position opens a tag, an end tag, a comment or a
    // declaration.
    bool opensMarkup() const
    {
        const QChar next = peek(1);
        return isNameStart(next) || next == u'!' || next == u'?' || (next == u'/' && isNameStart(peek(2)));
    }

    void skipDeclaration()
    {
        if (QStringView(m_html).mid(m_at, 4) == u"<!--") {
            const qsizetype end = m_html.indexOf(QStringLiteral("-->"), m_at + 4);
            m_at = end < 0 ? m_html.size() : end + 3;
            return;
        }
        const qsizetype end = m_html.indexOf(u'>', m_at);
        m_at = end < 0 ? m_html.size() : end + 1;
    }

    QString readName()
    {
        const qsizetype start = m_at;
        while (!atEnd() && isNameChar(peek()))
            ++m_at;
        return m_html.mid(start, m_at - start);
    }

    void skipBlanks()
    {
        while (!atEnd() && (peek().isSpace() || peek() == u'/'))
            ++m_at;
    }

    // False when the fragment ends inside the tag.
    bool readAttributes(Tag &tag)
    {
        while (true) {
            skipBlanks();
            if (atEnd())
                return false;
            if (peek() == u'>') {
                ++m_at;
                return true;
            }
            const qsizetype start = m_at;
            while (!atEnd() && !peek().isSpace() && peek() != u'=' && peek() != u'>' && peek() != u'/')
                ++m_at;
            QString name = m_html.mid(start, m_at - start).toLower();
            if (name.isEmpty()) {
                ++m_at; // a stray character
                continue;
            }
            while (!atEnd() && peek().isSpace())
                ++m_at;
            QString value;
            if (peek() == u'=') {
                ++m_at;
                while (!atEnd() && peek().isSpace())
                    ++m_at;
                const QChar quote = peek();
                if (quote == u'"' || quote == u'\'') {
                    const qsizetype close = m_html.indexOf(quote, m_at + 1);
                    if (close < 0)
                        return false;
                    value = m_html.mid(m_at + 1, close - m_at - 1);
                    m_at = close + 1;
                } else {
                    const qsizetype valueStart = m_at;
                    while (!atEnd() && !peek().isSpace() && peek() != u'>')
                        ++m_at;
                    value = m_html.mid(valueStart, m_at - valueStart);
                }
            }
            tag.attributes.append({name, decodedReferences(value)});
        }
    }

    const QString &m_html;
    qsizetype m_at = 0;
};

std::optional<QString> attribute(const Tag &tag, const QString &name)
{
    for (const auto &[key, value] : tag.attributes) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// The kept form of a start tag; an image refused becomes its alternative text.
QString keptStartTag(const Tag &tag, const PictureAddress &pictureAddress)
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
        out += reader.text();
        if (reader.atEnd())
            break;
        const std::optional<Tag> tag = reader.tag();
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
