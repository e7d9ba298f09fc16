#include "paging.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

namespace kelza::devserver {

namespace {

QDateTime parseTime(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    return time;
}

constexpr qint64 unreadableTime = std::numeric_limits<qint64>::min();
constexpr qsizetype rememberedTimesLimit = 100000;

// The item's change time in milliseconds (unreadableTime when it has none that reads). The
// same records are paged again and again: the texts already read are remembered.
qint64 changeTimeOf(const QJsonObject &item)
{
    thread_local QHash<QString, qint64> remembered;
    const QString text = item.value(QStringLiteral("updated_at")).toString();
    if (const auto known = remembered.constFind(text); known != remembered.cend())
        return *known;
    if (remembered.size() >= rememberedTimesLimit)
        remembered.clear();
    const QDateTime time = parseTime(text);
    const qint64 milliseconds = time.isValid() ? time.toMSecsSinceEpoch() : unreadableTime;
    remembered.insert(text, milliseconds);
    return milliseconds;
}

} // namespace

qint64 requestedPage(const QUrlQuery &query)
{
    const QString text = query.queryItemValue(QStringLiteral("page")).trimmed();
    bool ok = false;
    const qint64 page = text.toLongLong(&ok);
    if (ok)
        return std::max<qint64>(page, 1);
    static const QRegularExpression tooLarge(QStringLiteral("^\\+?[0-9]+$"));
    return tooLarge.match(text).hasMatch() ? std::numeric_limits<qint64>::max() : 1;
}

QJsonObject itemsPage(const QJsonArray &items, qint64 page, int perPage)
{
    const qsizetype total = items.size();
    const qsizetype lastPage = std::max<qsizetype>(1, (total + perPage - 1) / perPage);
    QJsonArray data;
    if (page <= lastPage) {
        for (qsizetype i = (page - 1) * perPage; i < std::min<qsizetype>(total, page * perPage); ++i)
            data.append(items.at(i));
    }
    return {{QStringLiteral("current_page"), page},
            {QStringLiteral("data"), data},
            {QStringLiteral("last_page"), lastPage},
            {QStringLiteral("per_page"), perPage},
            {QStringLiteral("total"), total}};
}

PageRequest pageRequest(const QUrlQuery &query, int unasked, int maxPerPage)
{
    if (!query.hasQueryItem(QStringLiteral("per_page")))
        return {unasked, ChangeOrder::oldestFirst};
    bool ok = false;
    const int asked = query.queryItemValue(QStringLiteral("per_page")).toInt(&ok);
    return {ok && asked >= 1 && asked <= maxPerPage ? asked : unasked, ChangeOrder::newestFirst};
}

ChangeKey changeKeyOf(const QJsonObject &item)
{
    return {changeTimeOf(item), recordId(item)};
}

ChangeKey KeptChangeKeys::at(const RecordStore &store, const QString &table, qsizetype position,
                             const QJsonObject &record)
{
    if (store.generation() != m_generation) {
        m_keys.clear();
        m_generation = store.generation();
    }
    QList<Kept> &keys = m_keys[table];
    if (keys.size() <= position)
        keys.resize(position + 1);
    Kept &kept = keys[position];
    if (!kept.known)
        kept = {changeKeyOf(record), true};
    return kept.key;
}

std::optional<PageSlice> pageSlice(const QList<QJsonObject> &items, const QUrlQuery &query, int perPage,
                                   ChangeOrder order)
{
    QList<ChangeKey> keys;
    keys.reserve(items.size());
    for (const QJsonObject &item : items)
        keys.append(changeKeyOf(item));
    return pageSlice(keys, query, perPage, order);
}

std::optional<PageSlice> pageSlice(const QList<ChangeKey> &items, const QUrlQuery &query, int perPage,
                                   ChangeOrder order)
{
    const QString since = query.queryItemValue(QStringLiteral("updated_since"), QUrl::FullyDecoded);
    std::optional<qint64> threshold;
    if (!since.isEmpty()) {
        const QDateTime time = parseTime(since);
        if (!time.isValid())
            return std::nullopt;
        threshold = time.toMSecsSinceEpoch();
    }
    // Only the items up to the asked page are put in order, the oldest or the newest change
    // first (equal ones in the order of the list).
    struct Key
    {
        qint64 time; // milliseconds; unreadable times first
        qint64 id;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ChangeKey &item = items.at(i);
        if (threshold && item.time != unreadableTime && item.time < *threshold)
            continue;
        keys.push_back({item.time, item.id, i});
    }
    const auto before = [order](const Key &a, const Key &b) {
        if (a.time != b.time || a.id != b.id) {
            return order == ChangeOrder::oldestFirst ? std::tie(a.time, a.id) < std::tie(b.time, b.id)
                                                     : std::tie(b.time, b.id) < std::tie(a.time, a.id);
        }
        return a.index < b.index;
    };

    PageSlice slice;
    slice.total = qsizetype(keys.size());
    if (perPage < 1)
        perPage = int(std::max<qsizetype>(1, slice.total));
    slice.perPage = perPage;
    slice.lastPage = std::max<qsizetype>(1, (slice.total + perPage - 1) / perPage);
    slice.page = requestedPage(query);
    if (slice.page <= slice.lastPage) {
        const auto end = keys.begin() + std::min(slice.total, slice.page * perPage);
        std::partial_sort(keys.begin(), end, keys.end(), before);
        for (auto key = keys.begin() + (slice.page - 1) * perPage; key != end; ++key)
            slice.items.append(key->index);
    }
    return slice;
}

std::optional<QJsonObject> listPage(QList<QJsonObject> items, const QUrlQuery &query, int perPage, ChangeOrder order)
{
    const std::optional<PageSlice> slice = pageSlice(items, query, perPage, order);
    if (!slice)
        return std::nullopt;
    QJsonArray data;
    for (const qsizetype index : slice->items)
        data.append(items.at(index));
    return QJsonObject{{QStringLiteral("current_page"), slice->page},
                       {QStringLiteral("data"), data},
                       {QStringLiteral("last_page"), slice->lastPage},
                       {QStringLiteral("per_page"), slice->perPage},
                       {QStringLiteral("total"), slice->total}};
}

} // namespace kelza::devserver
