#pragma once

#include <QString>

namespace kelza::news_compose_text {

// The HTML a post is sent as: the trimmed text unchanged when it holds a tag (a "<"
// followed by a letter, up to a ">"); otherwise its paragraphs (parts between runs of two
// or more line breaks), each in "<p>" and "</p>" with its remaining line breaks as "<br>".
// Nothing is escaped. An empty text gives "<p></p>".
QString toHtml(const QString &text);

// One insertion of the composer's toolbar: `replacement` takes the place of the text from
// `start` to `end` (UTF-16 offsets of the plain text), and the caret goes to `caret`.
struct Insertion
{
    int start = 0;
    int end = 0;
    QString replacement;
    int caret = 0;
};

// Puts `opening` and `closing` around the selected text (from `selectionStart` to
// `selectionEnd`, in any order), or around `placeholder` when nothing is selected; the caret
// goes right after `closing`. A negative offset (no selection at all) counts as the end of
// the text.
Insertion wrap(const QString &text, int selectionStart, int selectionEnd, const QString &opening,
               const QString &closing, const QString &placeholder);

} // namespace kelza::news_compose_text
