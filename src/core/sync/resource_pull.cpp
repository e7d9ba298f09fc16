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

// A member as UTF-8 text: a string as it is, a missing member or null as "null", any
// other value as its JSON text.
QByteArray memberText(const boost::json::object &item, boost::json::string_view key)
{
    const boost::json::value *member = item.if_contains(key);
    if (!member || member->is_null())
        return QByteArrayLiteral("null");
    if (member->is_string()) {
        const boost::json::string &text = member->get_string();
        return QByteArray(text.data(), qsizetype(text.size()));
    }
    if (member->is_int64())
        return QByteArray::number(member->get_int64());
    if (member->is_uint64())
        return QByteArray::number(member->get_uint64());
    return json::serializeJson(*member);
}

// A member as a date-time: a string read in place, with no copy of the common server
// form; any other value read as memberText writes it.
std::optional<QDateTime> memberTime(const boost::json::object &item, boost::json::string_view key)
{
    const boost::json::value *member = item.if_contains(key);
    if (member && member->is_string()) {
        const boost::json::string &text = member->get_string();
        return parseIsoDateTime(QUtf8StringView(text.data(), qsizetype(text.size())));
    }
    return parseIsoDateTime(QUtf8StringView(memberText(item, key)));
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

// Rows written in one transaction at most: a large page is written in parts, the next
// part being prepared while one is written.
constexpr qsizetype rowsPerWrite = 500;

// Work done away from the UI thread, its error brought back to be thrown on the caller's.
template<typename Result>
struct WorkerResult
{
    Result value;
    std::exception_ptr failure;
};

template<typename Result, typename Work>
WorkerResult<Result> capture(Work work)
{
    try {
        return {work(), {}};
    } catch (...) {
        return {{}, std::current_exception()};
    }
}

// The result of a job, moved out of its future: a future hands out copies, and what they
// share (a page's items, its rows) would be freed by whichever thread lets go last.
template<typename Result>
QCoro::Task<Result> takeResult(QFuture<Result> future)
{
    const QFuture<void> done(future);
    co_await done;
    co_return future.takeResult();
}

using Items = std::shared_ptr<const QList<boost::json::object>>;

// Items [first, first + count) of a page turned into their cache writes: serialising a
// page of thousands of records takes longer than a frame. `last`: the rows end the pull,
// and their transaction moves the watermark.
struct PreparedRows
{
    DatabaseBatch batch;
    QDateTime mark;
};

PreparedRows prepareRows(const SyncableResource &resource, const QList<boost::json::object> &items, qsizetype first,
                         qsizetype count, bool last, const QDateTime &now, QDateTime mark)
{
    PreparedRows rows{{}, std::move(mark)};
    rows.batch.reserve(count + (last ? 1 : 0));
    const boost::json::string idKey = json::toJsonString(resource.idKey);
    const boost::json::string updatedAtKey = json::toJsonString(resource.updatedAtKey);
    for (qsizetype i = first; i < first + count; ++i) {
        const boost::json::object &item = items.at(i);
        const QDateTime changed = memberTime(item, updatedAtKey).value_or(now);
        if (changed > rows.mark)
            rows.mark = changed;
        rows.batch.insertOrUpdateRecord(resource.entityType, memberText(item, idKey), json::serializeJson(item),
                                        changed);
    }
    if (last)
        rows.batch.setLastSyncedAt(resource.entityType, rows.mark);
    return rows;
}

// A page read on a worker in one go: its items, and the rows of its first write
// prepared. The items come back only when more rows remain to be prepared or the hook
// wants them; otherwise they are freed on the worker, not on the caller's thread.
struct ReadPage
{
    Items items;
    qsizetype itemCount = 0;
    PreparedRows firstRows;
};

WorkerResult<ReadPage> readPage(const SyncableResource &resource, boost::json::object answer, bool lastPage,
                                const QDateTime &now, QDateTime mark)
{
    return capture<ReadPage>([&] {
        Items items = std::make_shared<const QList<boost::json::object>>(resource.parsePage(std::move(answer)));
        const qsizetype count = items->size();
        const qsizetype rows = std::min(rowsPerWrite, count);
        ReadPage page{
            {}, count, prepareRows(resource, *items, 0, rows, lastPage && rows == count, now, std::move(mark))};
        if (rows < count || resource.onNewItems)
            page.items = std::move(items);
        return page;
    });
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

QCoro::Task<> ResourcePull::settle(std::optional<QCoro::Task<>> &writing)
{
    if (!writing)
        co_return;
    auto written = std::move(*writing);
    writing.reset();
    co_await written;
}

QCoro::Task<> ResourcePull::abandon(std::optional<QCoro::Task<ApiResponse<boost::json::object>>> &fetching)
{
    if (!fetching)
        co_return;
    auto answering = std::move(*fetching);
    fetching.reset();
    try {
        co_await answering;
    } catch (...) {
        // The pull has failed already: this page is of no use.
    }
}

// The pages go through three stages: fetched (and decoded by the transport), read and
// prepared on worker threads, written by the store's thread in transactions of at most
// rowsPerWrite rows. While the rows of page N are written, page N + 1 is fetched, read
// and its first rows prepared, never more: one page ahead at most. The store writes them
// in order, and only the last transaction of the last page moves the watermark.
QCoro::Task<> ResourcePull::run(SyncableResource resource)
{
    auto reading = m_db.lastSyncedAt(resource.entityType);
    const std::optional<QDateTime> since = co_await reading;
    QDateTime mark = since.value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime));

    QList<boost::json::object> pulled;
    std::optional<qint64> page;
    std::optional<QCoro::Task<ApiResponse<boost::json::object>>> fetching(fetch(resource, since, page));
    // The last write started, still going on.
    std::optional<QCoro::Task<>> writing;
    while (fetching) {
        std::exception_ptr failure;
        std::optional<qint64> next;
        std::optional<QFuture<WorkerResult<ReadPage>>> parsing;
        try {
            auto answering = std::move(*fetching);
            fetching.reset();
            ApiResponse<boost::json::object> answer = co_await answering;
            if (answer.data) {
                next = nextPage(*answer.data, page);
                // Moved into the job, never copied: a page of records is thousands of values.
                parsing = QtConcurrent::run(
                    [resource, answer = std::move(*answer.data), lastPage = !next, now = m_clock.now().toLocalTime(),
                     mark]() mutable { return readPage(resource, std::move(answer), lastPage, now, std::move(mark)); });
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // The rows before are written whatever became of this page (it is read meanwhile):
        // what was read stays written, and their error, being the earlier one, is the one
        // passed on.
        auto settlingPage = settle(writing);
        co_await settlingPage;
        if (failure)
            std::rethrow_exception(failure);
        if (!parsing) // An answer without a body: nothing more is written, not even the watermark.
            co_return;

        page = next;
        if (page)
            fetching.emplace(fetch(resource, since, page));
        auto taking = takeResult(std::move(*parsing));
        parsing.reset();
        WorkerResult<ReadPage> read = co_await taking;
        if (read.failure) {
            auto abandoning = abandon(fetching);
            co_await abandoning;
            std::rethrow_exception(read.failure);
        }
        Items items = std::move(read.value.items);
        const qsizetype count = read.value.itemCount;
        WorkerResult<PreparedRows> prepared{std::move(read.value.firstRows), {}};
        qsizetype first = 0;
        while (true) {
            std::exception_ptr stop;
            try {
                auto settlingRows = settle(writing);
                co_await settlingRows;
            } catch (...) {
                stop = std::current_exception();
            }
            if (!stop)
                stop = prepared.failure;
            if (stop) {
                auto abandoning = abandon(fetching);
                co_await abandoning;
                std::rethrow_exception(stop);
            }
            mark = prepared.value.mark;
            writing.emplace(m_db.write(std::move(prepared.value.batch)));
            first += std::min(rowsPerWrite, count - first);
            if (first >= count)
                break;
            const qsizetype rows = std::min(rowsPerWrite, count - first);
            const bool last = !page && first + rows == count;
            // The job preparing the last rows takes the items along when the hook does not
            // want them, so that they are freed on the worker.
            QFuture<WorkerResult<PreparedRows>> preparing = QtConcurrent::run(
                [resource, items = first + rows == count && !resource.onNewItems ? std::move(items) : items, first,
                 rows, last, now = m_clock.now().toLocalTime(), mark] {
                    return capture<PreparedRows>(
                        [&] { return prepareRows(resource, *items, first, rows, last, now, mark); });
                });
            auto takingRows = takeResult(std::move(preparing));
            prepared = co_await takingRows;
        }
        if (resource.onNewItems)
            pulled.append(*items);
    }
    auto settlingLast = settle(writing);
    co_await settlingLast;
    tellNewItems(resource, pulled);
}

} // namespace kelza
