#include "shared/utils/html_reader.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace kelza {

namespace {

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

bool isNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':' || c == u'_';
}

} // namespace

bool dropsItsContent(const QString &tagName)
{
    static const QSet<QString> dropped = {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("iframe"),
                                          QStringLiteral("object"), QStringLiteral("head"),  QStringLiteral("title"),
                                          QStringLiteral("form")};
    return dropped.contains(tagName);
}

QString HtmlReader::text()
{
    QString out;
    while (!atEnd()) {
        const qsizetype next = m_html.indexOf(u'<', m_at);
        const qsizetype stop = next < 0 ? m_html.size() : next;
        out += QStringView(m_html).mid(m_at, stop - m_at);
        m_at = stop;
        if (atEnd() || opensMarkup())
            break;
        out += u'<';
        ++m_at;
    }
    return out;
}

std::optional<HtmlTag> HtmlReader::tag()
{
    const QChar next = peek(1);
    if (next == u'!' || next == u'?') {
        skipDeclaration();
        return std::nullopt;
    }
    HtmlTag tag;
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

void HtmlReader::skipContentOf(const QString &name)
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

bool HtmlReader::opensMarkup() const
{
    const QChar next = peek(1);
    return isNameStart(next) || next == u'!' || next == u'?' || (next == u'/' && isNameStart(peek(2)));
}

void HtmlReader::skipDeclaration()
{
    if (QStringView(m_html).mid(m_at, 4) == u"<!--") {
        const qsizetype end = m_html.indexOf(QStringLiteral("-->"), m_at + 4);
        m_at = end < 0 ? m_html.size() : end + 3;
        return;
    }
    const qsizetype end = m_html.indexOf(u'>', m_at);
    m_at = end < 0 ? m_html.size() : end + 1;
}

QString HtmlReader::readName()
{
    const qsizetype start = m_at;
    while (!atEnd() && isNameChar(peek()))
        ++m_at;
    return m_html.mid(start, m_at - start);
}

void HtmlReader::skipBlanks()
{
    while (!atEnd() && (peek().isSpace() || peek() == u'/'))
        ++m_at;
}

bool HtmlReader::readAttributes(HtmlTag &tag)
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

} // namespace kelza
