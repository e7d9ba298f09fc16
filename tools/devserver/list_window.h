#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <functional>

namespace kelza::devserver {

// How much of a list that clients read whole one answer holds: at most so many items,
// and no more than so many bytes of their JSON text together, so that no account's
// writes can grow the answer past what a client reads. 768 KiB leaves the answer under
// 1 MB with what comes around the list (a post of 20 000 characters and its author).
struct ListWindow
{
    qsizetype maxItems;
    qsizetype maxBytes;
};

// The newest 1000 messages of a group or of a private thread.
inline constexpr ListWindow messagesWindow{1000, 768 * 1024};
// The newest 500 comments of a post.
inline constexpr ListWindow commentsWindow{500, 768 * 1024};
// The first 200 groups of the directory in its order.
inline constexpr ListWindow directoryWindow{200, 768 * 1024};

using ItemView = std::function<QJsonObject(const QJsonObject &record)>;

// The views of the last records of `ordered` (oldest first) that fit in the window, in
// their order; each record is shown by `view` before it is measured.
QJsonArray newestWithin(const QList<QJsonObject> &ordered, const ListWindow &window, const ItemView &view);

// The views of the first records of `ordered` that fit in the window, in their order.
QJsonArray firstWithin(const QList<QJsonObject> &ordered, const ListWindow &window, const ItemView &view);

} // namespace kelza::devserver
