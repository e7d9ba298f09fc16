#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <functional>

namespace kelza::devserver {

// How many items of a list that clients read whole one answer holds. What they take in
// bytes is bounded with every answer (boundedAnswer()).
struct ListWindow
{
    qsizetype maxItems;
};

// The newest 1000 messages of a group or of a private thread.
inline constexpr ListWindow messagesWindow{1000};
// The newest 500 comments of a post.
inline constexpr ListWindow commentsWindow{500};
// The first 200 groups of the directory in its order.
inline constexpr ListWindow directoryWindow{200};
// The user's 200 groups of the latest activity.
inline constexpr ListWindow myGroupsWindow{200};
// The user's 200 private threads of the newest messages.
inline constexpr ListWindow threadsWindow{200};

using ItemView = std::function<QJsonObject(const QJsonObject &record)>;

// The views of the last records of `ordered` (oldest first) that the window holds, in their
// order; only those are shown by `view`.
QJsonArray newestWithin(const QList<QJsonObject> &ordered, const ListWindow &window, const ItemView &view);

// The views of the first records of `ordered` that the window holds, in their order.
QJsonArray firstWithin(const QList<QJsonObject> &ordered, const ListWindow &window, const ItemView &view);

} // namespace kelza::devserver
