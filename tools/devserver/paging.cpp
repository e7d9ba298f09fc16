#include "paging.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>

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
    auto older = [](const QJsonObject &a, const QJsonObject &b) {
        const QDateTime ta = updatedAt(a);
        const QDateTime tb = updatedAt(b);
        if (ta != tb)
            return ta < tb;
        return a.value(QStringLiteral("id")).toInteger() < b.value(QStringLiteral("id")).toInteger();
    };
    if (order == ChangeOrder::oldestFirst)
        std::stable_sort(items.begin(), items.end(), older);
    else
        std::stable_sort(items.begin(), items.end(),
                         [&older](const QJsonObject &a, const QJsonObject &b) { return older(b, a); });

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
        for (qsizetype i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
            data.append(items[i]);
    }
    return QJsonObject{{QStringLiteral("current_page"), page},
                       {QStringLiteral("data"), data},
                       {QStringLiteral("last_page"), lastPage},
                       {QStringLiteral("per_page"), perPage},
                       {QStringLiteral("total"), total}};
}

} // namespace kelza::devserver
