#include "core/sync/resource_pull.h"

#include "core/database/app_database.h"
#include "core/database/database_batch.h"
#include "core/database/iso_date_time.h"
#include "core/network/api_client.h"
#include "platform/async/exception_description.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/system/clock.h"

#include <QCoro/QCoroFuture>

#include <QDateTime>
#include <QDebug>
#include <QFuture>
#include <QList>
#include <QString>
#include <QtConcurrentRun>

#include <exception>
#include <optional>

namespace kelza {

namespace {

// A member as text: a string as it is, a missing member or null as "null", any other
// value as its JSON text.
QString memberText(const boost::json::object &item, const QString &key)
{
    const boost::json::value *member = item.if_contains(json::toJsonString(key));
    if (!member || member->is_null())
        return QStringLiteral("null");
    if (member->is_string())
        return json::toQString(member->get_string());
    return json::serializeJsonToString(*member);
}

std::optional<qint64> pageNumber(const boost::json::object &answer, boost::json::string_view key)
{
    const boost::json::value *member = answer.if_contains(key);
    if (!member)
        return std::nullopt;
    if (member->is_int64())
        return member->get_int64();
    if (member->is_uint64())
        return qint64(member->get_uint64());
    return std::nullopt;
}

// The page after this answer's, or none when it is the last one (or when the server
// did not give the page asked for, which would otherwise never end).
std::optional<qint64> nextPage(const boost::json::object &answer, std::optional<qint64> asked)
{
    const std::optional<qint64> current = pageNumber(answer, "current_page");
    const std::optional<qint64> last = pageNumber(answer, "last_page");
    if (!current || !last || *current >= *last)
        return std::nullopt;
    if (asked && *current != *asked)
        return std::nullopt;
    return *current + 1;
}

http::QueryParameters pageQuery(const std::optional<QDateTime> &since, std::optional<qint64> page)
{
    http::QueryParameters query;
    if (since)
        query.append({QStringLiteral("updated_since"), isoDateTimeText(*since)});
    if (page)
        query.append({QStringLiteral("page"), QString::number(*page)});
    return query;
}

// A page read and turned into its cache writes, away from the UI thread: a page of
// thousands of records takes longer than a frame to serialise.
struct PreparedPage
{
    QList<boost::json::object> items;
    DatabaseBatch batch;
    QDateTime mark;
    std::optional<qint64> nextPage;
    // What went wrong on the worker thread, to be thrown again on the caller's.
    std::exception_ptr failure;
};

PreparedPage preparePage(const SyncableResource &resource, const boost::json::object &answer,
                         std::optional<qint64> asked, const QDateTime &now, QDateTime mark)
try {
    PreparedPage page{resource.parsePage(answer), {}, std::move(mark), nextPage(answer, asked), {}};
    for (const boost::json::object &item : std::as_const(page.items)) {
        const QString key = memberText(item, resource.idKey);
        const QDateTime changed = parseIsoDateTime(memberText(item, resource.updatedAtKey)).value_or(now);
        page.batch.insertOrUpdate(
            CachedEntityValues::insert(resource.entityType, key, json::serializeJson(item), changed));
        if (changed > page.mark)
            page.mark = changed;
    }
    if (!page.nextPage)
        page.batch.setLastSyncedAt(resource.entityType, page.mark);
    return page;
} catch (...) {
    PreparedPage failed;
    failed.failure = std::current_exception();
    return failed;
}

void tellNewItems(const SyncableResource &resource, const QList<boost::json::object> &items)
{
    if (items.isEmpty() || !resource.onNewItems)
        return;
    try {
        resource.onNewItems(items);
    } catch (...) {
        qDebug().noquote() << "New items hook of" << resource.entityType << "failed:" << describeCurrentException();
    }
}

} // namespace

ResourcePull::ResourcePull(AppDatabase &db, ApiClient &api, const Clock &clock)
    : m_db(db)
    , m_api(api)
    , m_clock(clock)
{ }

QCoro::Task<ApiResponse<boost::json::object>>
ResourcePull::fetch(const SyncableResource &resource, std::optional<QDateTime> since, std::optional<qint64> page)
{
    return m_api.get<boost::json::object>(resource.endpoint, pageQuery(since, page));
}

// The pages go through three stages: fetched (and decoded by the transport), prepared on
// a worker thread, written by the store's thread. While page N is written, page N + 1 is
// fetched and prepared, never more: one page ahead at most. The store writes them in
// order, and only the last page's transaction moves the watermark.
QCoro::Task<> ResourcePull::run(SyncableResource resource)
{
    auto reading = m_db.lastSyncedAt(resource.entityType);
    const std::optional<QDateTime> since = co_await reading;
    QDateTime mark = since.value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime));

    QList<boost::json::object> pulled;
    std::optional<qint64> page;
    QCoro::Task<ApiResponse<boost::json::object>> fetching = fetch(resource, since, page);
    // The write of the page before, still going on.
    std::optional<QCoro::Task<>> writing;
    for (;;) {
        std::exception_ptr failure;
        std::optional<PreparedPage> prepared;
        try {
            ApiResponse<boost::json::object> answer = co_await fetching;
            if (answer.data) {
                QFuture<PreparedPage> preparing = QtConcurrent::run(&preparePage, resource, std::move(*answer.data),
                                                                    page, m_clock.now().toLocalTime(), mark);
                prepared = co_await preparing;
                failure = prepared->failure;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // The page before is written whatever became of this one: pages read stay written,
        // and its error, being the earlier one, is the one passed on.
        if (writing) {
            auto written = std::move(*writing);
            writing.reset();
            co_await written;
        }
        if (failure)
            std::rethrow_exception(failure);
        if (!prepared) // An answer without a body: nothing more is written, not even the watermark.
            co_return;

        mark = prepared->mark;
        page = prepared->nextPage;
        if (resource.onNewItems)
            pulled.append(std::move(prepared->items));
        if (page)
            fetching = fetch(resource, since, page);
        writing.emplace(m_db.write(std::move(prepared->batch)));
        if (!page)
            break;
    }
    auto written = std::move(*writing);
    co_await written;
    tellNewItems(resource, pulled);
}

} // namespace kelza
