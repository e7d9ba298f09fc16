#pragma once

#include "record_store.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QUrlQuery>

#include <optional>

namespace kelza::devserver {

// The order of a list by "updated_at" (then by id).
enum class ChangeOrder { oldestFirst, newestFirst };

// Which items of a list one page holds, and the figures of the answer.
struct PageSlice
{
    qsizetype page = 1;
    qsizetype lastPage = 1;
    int perPage = 1;
    qsizetype total = 0; // the items kept by "updated_since"
    QList<qsizetype> items; // positions in the list, in the order of the page
};

// What places an item in the order of a list: its change time ("updated_at", in
// milliseconds; one that does not read comes before every other) and its id.
struct ChangeKey
{
    qint64 time = 0;
    qint64 id = 0;
};

ChangeKey changeKeyOf(const QJsonObject &item);

// The change keys of a store's records by table and position: each read once, then kept until
// a record of the store changes.
class KeptChangeKeys
{
public:
    // The key of `record`, which sits at `position` of `table`.
    ChangeKey at(const RecordStore &store, const QString &table, qsizetype position, const QJsonObject &record);

private:
    struct Kept
    {
        ChangeKey key;
        bool known = false;
    };

    quint64 m_generation = 0;
    QHash<QString, QList<Kept>> m_keys;
};

// The page that listPage() answers, as positions in `items`; none when "updated_since" is not
// an ISO-8601 date-time.
std::optional<PageSlice> pageSlice(const QList<QJsonObject> &items, const QUrlQuery &query, int perPage,
                                   ChangeOrder order = ChangeOrder::oldestFirst);
// The same for a list whose items have these keys.
std::optional<PageSlice> pageSlice(const QList<ChangeKey> &keys, const QUrlQuery &query, int perPage,
                                   ChangeOrder order = ChangeOrder::oldestFirst);

// One page of a list answer: {"current_page", "data", "last_page", "per_page", "total"}.
// Items are ordered by "updated_at", oldest first by default (then by id), so that a client
// that pulls with "updated_since" set to the newest change time it has seen moves forward
// through every change. "updated_since" keeps the items changed at or after that
// instant; "page" counts from 1. A `perPage` of 0 puts every item on the one page. None
// when "updated_since" is not an ISO-8601 date-time.
std::optional<QJsonObject> listPage(QList<QJsonObject> items, const QUrlQuery &query, int perPage,
                                    ChangeOrder order = ChangeOrder::oldestFirst);

// The "page" a request asks for, from 1: absent, unreadable or under 1 gives 1; a page number
// too large for 64 bits gives the largest one, which is past the end of every list.
qint64 requestedPage(const QUrlQuery &query);

// Page `page` (from 1) of `items`, kept in their order, `perPage` (at least 1) a page:
// {"current_page", "data", "last_page", "per_page", "total"}; a page past the end is empty.
QJsonObject itemsPage(const QJsonArray &items, qint64 page, int perPage);

// How a list request is paged.
struct PageRequest
{
    int perPage = 0;
    ChangeOrder order = ChangeOrder::oldestFirst;
};

// A request with "per_page" is a screen reading one page: that many items (`unasked` when it
// is not 1 to `maxPerPage`), the newest changes first, so the page holds the latest records.
// Without it, the sync service's pull: `unasked` items a page (0: all of them), oldest first.
PageRequest pageRequest(const QUrlQuery &query, int unasked, int maxPerPage);

} // namespace kelza::devserver
