#include "shared/utils/html_reader.h"

#include "shared/utils/html_entities.h"

#include <QSet>

namespace kelza {

namespace {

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
        tag.attributes.append({name, decodeCharacterReferences(value)});
    }
}

} // namespace kelza
