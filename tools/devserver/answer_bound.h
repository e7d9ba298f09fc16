#pragma once

#include <QByteArray>
#include <QStringList>

namespace kelza::devserver {

// What one JSON answer of the API holds at most, whatever the records hold.
struct AnswerBounds
{
    // The text of the whole answer: under 1 MB.
    qsizetype answerBytes;
    // The text of one item of a list with the lists inside it: fifteen items of this size
    // fill a page of the users directory. A post of the news (20 000 characters of up to
    // three bytes each) with its author fits.
    qsizetype itemBytes;
    // The items of a list inside an item of a list (a group's members in a list of groups).
    qsizetype embeddedItems;
};

inline constexpr AnswerBounds answerBounds{990'000, 64'000, 50};

// The lists whose items come oldest first wherever they appear, whose windows keep the last
// items: a match's events in the order of its clock, a post's comments.
extern const QStringList listsOldestFirst;

// The JSON answer `text` brought within `bounds`, the same text when it already is:
// - a list inside an item of a list holds at most `embeddedItems` items;
// - an item of a list, at any depth, takes at most `itemBytes`: a larger one has the lists
//   inside it cut to as many items as let it fit, or emptied when it does not fit even so
//   (its texts, each of bounded length, are kept), and is left out when that is more than a
//   whole answer holds; the items after it follow;
// - the whole answer takes at most `answerBytes`: its own lists (those in no item of a list)
//   take their items in turn, one each, while the answer has room for them, until none has
//   room for its next item.
// A list keeps its first items, or its last when its key is in `oldestFirst` or in
// listsOldestFirst ("" names the answer itself when it is a list). Beside a list that holds
// fewer items than it had, "<key>_total" tells how many it had (a page's "data" has its
// "total" instead).
QByteArray boundedAnswer(const QByteArray &text, const QStringList &oldestFirst = {},
                         const AnswerBounds &bounds = answerBounds);

} // namespace kelza::devserver
