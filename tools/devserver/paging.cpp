#include "paging.h"

#include <QDateTime>
#include <QJsonArray>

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

QDateTime updatedAt(const QJsonObject &item)
{
    return parseTime(item.value(QStringLiteral("updated_at")).toString());
}

} // namespace

PageRequest pageRequest(const QUrlQuery &query, int unasked, int maxPerPage)
{
    if (!query.hasQueryItem(QStringLiteral("per_page")))
        return {unasked, ChangeOrder::oldestFirst};
    bool ok = false;
    const int asked = query.queryItemValue(QStringLiteral("per_page")).toInt(&ok);
    return {ok && asked >= 1 && asked <= maxPerPage ? asked : unasked, ChangeOrder::newestFirst};
}

std::optional<QJsonObject> listPage(QList<QJsonObject> items, const QUrlQuery &query, int perPage, ChangeOrder order)
{
    const QString since = query.queryItemValue(QStringLiteral("updated_since"), QUrl::FullyDecoded);
    if (!since.isEmpty()) {
        const QDateTime threshold = parseTime(since);
        if (!threshold.isValid())
            return std::nullopt;
        items.removeIf([&threshold](const QJsonObject &item) {
            const QDateTime time = updatedAt(item);
            return time.isValid() && time < threshold;
        });
    }
    // Each item's time is read once; then only the items up to the asked page are put in order,
    // the oldest or the newest change first (equal ones in the order the store holds them).
    struct Key
    {
        qint64 time; // milliseconds; unreadable times first
        qint64 id;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QDateTime time = updatedAt(items.at(i));
        keys.push_back({time.isValid() ? time.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
                        items.at(i).value(QStringLiteral("id")).toInteger(), i});
    }
    const auto before = [order](const Key &a, const Key &b) {
        if (a.time != b.time || a.id != b.id) {
            return order == ChangeOrder::oldestFirst ? std::tie(a.time, a.id) < std::tie(b.time, b.id)
                                                     : std::tie(b.time, b.id) < std::tie(a.time, a.id);
        }
        return a.index < b.index;
    };

    const qsizetype total = items.size();
    if (perPage < 1)
        perPage = int(std::max<qsizetype>(1, total));
    const qsizetype lastPage = std::max<qsizetype>(1, (total + perPage - 1) / perPage);
    bool ok = false;
    qsizetype page = query.queryItemValue(QStringLiteral("page")).toLongLong(&ok);
    if (!ok || page < 1)
        page = 1;
    QJsonArray data;
    if (page <= lastPage) {
        const auto end = keys.begin() + std::min(total, page * perPage);
        std::partial_sort(keys.begin(), end, keys.end(), before);
        for (auto key = keys.begin() + (page - 1) * perPage; key != end; ++key)
            data.append(items.at(key->index));
    }
    return QJsonObject{{QStringLiteral("current_page"), page},
                       {QStringLiteral("data"), data},
                       {QStringLiteral("last_page"), lastPage},
                       {QStringLiteral("per_page"), perPage},
                       {QStringLiteral("total"), total}};
}

} // namespace kelza::devserver
