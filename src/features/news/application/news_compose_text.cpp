/*
 * Prepares the text of a post without touching a widget: toHtml makes the body to send, and wrap
 * works out a toolbar edit that its caller applies.
 */
#include "features/news/application/news_compose_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace kelza::news_compose_text {

QString toHtml(const QString &text)
{
    static const QRegularExpression anyTag(QStringLiteral("<[a-zA-Z][^>]*>"));
    static const QRegularExpression paragraphBreak(QStringLiteral("\n{2,}"));
    const QString trimmed = text.trimmed();
    if (trimmed.contains(anyTag))
        return trimmed;
    QString html;
    // The text "a", a break, "b", three breaks, "c" gives two paragraphs, the first with one line
    // break inside.
    for (QString part : trimmed.split(paragraphBreak)) {
        part.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        html += QStringLiteral("<p>") + part + QStringLiteral("</p>");
    }
    return html;
}

Insertion wrap(const QString &text, int selectionStart, int selectionEnd, const QString &opening,
               const QString &closing, const QString &placeholder)
{
    const int length = int(text.size());
    // One negative offset is enough to drop both.
    if (selectionStart < 0 || selectionEnd < 0)
        selectionStart = selectionEnd = length;
    const int start = std::clamp(std::min(selectionStart, selectionEnd), 0, length);
    const int end = std::clamp(std::max(selectionStart, selectionEnd), 0, length);
    const QString inner = start != end ? text.mid(start, end - start) : placeholder;
    Insertion insertion;
    insertion.start = start;
    insertion.end = end;
    insertion.replacement = opening + inner + closing;
    // The caret counts in the text after the edit: "hello" selected from 4 to 1 with "*" on both
    // sides gives start 1, end 4, replacement "*ell*" and caret 6.
    insertion.caret = start + int(insertion.replacement.size());
    return insertion;
}

} // namespace kelza::news_compose_text
