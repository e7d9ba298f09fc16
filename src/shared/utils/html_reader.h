#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace kelza {

struct HtmlTag
{
    QString name; // lower case
    bool end = false;
    QList<std::pair<QString, QString>> attributes; // lower-case names, decoded values
};

// Elements whose content is never shown: they go with everything up to their end tag.
bool dropsItsContent(const QString &tagName);

// Reads the text and the tags of an HTML fragment one after the other.
class HtmlReader
{
public:
    explicit HtmlReader(const QString &html)
        : m_html(html)
    { }

    bool atEnd() const { return m_at >= m_html.size(); }

    // The text up to the next tag, as written (a "<" that opens no tag included).
    QString text();
    // The tag at the reading position (after text()); none for a comment, a declaration or
    // a tag cut by the end of the fragment, which are skipped.
    std::optional<HtmlTag> tag();
    // Skips everything up to and including the end tag of `name` (or to the end).
    void skipContentOf(const QString &name);

private:
    QChar peek(qsizetype ahead = 0) const { return m_at + ahead < m_html.size() ? m_html.at(m_at + ahead) : QChar(); }
    // Whether the "<" at the reading position opens a tag, an end tag, a comment or a
    // declaration.
    bool opensMarkup() const;
    void skipDeclaration();
    QString readName();
    void skipBlanks();
    // False when the fragment ends inside the tag.
    bool readAttributes(HtmlTag &tag);

    const QString &m_html;
    qsizetype m_at = 0;
};

} // namespace kelza
