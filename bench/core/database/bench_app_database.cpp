// Writes 10,000 records of about 1 KB of JSON through the local store in batches of 500
// (the sync pull's page size) and the same rows through raw sqlite3 prepared statements
// in the same run, and prints the store's throughput as a ratio of the raw one:
//
// - cache upsert without disk wait: the files live on a memory file system, so the
//   figure is the CPU cost per row (an insert pass, then an update pass that changes
//   every row's data and time);
// - outbox insert with synchronous FULL on the disk of the temporary folder, as every
//   transaction that touches the outbox commits.
//
// Each measure is taken in several paired rounds (store, then raw, each on a fresh file);
// the ratio printed is the median of the rounds' ratios.
//
// The raw side does the least work the same rows need: one statement prepared once, its
// constant values written in the SQL, every other value bound in place (SQLITE_STATIC)
// from inputs made before the clock starts (UTF-8 ids, times in seconds). The store gets its inputs as its
// callers hold them (text ids, date-times), made before the clock starts too.

#include "core/database/app_database.h"
#include "core/database/database_batch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <sqlite3.h>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kelza;

namespace {

constexpr int rowCount = 10000;
constexpr int batchSize = 500;
constexpr int rounds = 11;

const QString memoryRoot = QStringLiteral("/dev/shm");

QByteArray recordJson(int id, int revision)
{
    const QByteArray text = QByteArray("Équipe de démonstration ").repeated(38).left(900);
    return QStringLiteral(R"({"id":%1,"nom":"Équipe %1","statut":1,"id_utilisateur":42,"revision":%3,)"
                          R"("updated_at":"2024-03-05T12:00:00.000000Z","description":"%2"})")
        .arg(id)
        .arg(QString::fromUtf8(text))
        .arg(revision)
        .toUtf8();
}

QList<QByteArray> records(int revision)
{
    QList<QByteArray> result;
    result.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        result << recordJson(i, revision);
    }
    return result;
}

// The time of a row in a pass, in seconds: every pass writes another time.
qint64 updatedSeconds(int id, int revision)
{
    return 1700000000 + qint64(revision) * rowCount + id;
}

// The rows of one pass as the store's callers hold them: text ids, UTC date-times (pulled
// records carry UTC times).
struct StoreRows
{
    QList<QString> ids;
    QList<QByteArray> data;
    QList<QDateTime> updatedAt;
};

StoreRows storeRows(const QList<QByteArray> &data, int revision)
{
    StoreRows rows{{}, data, {}};
    for (int i = 0; i < rowCount; ++i) {
        rows.ids << QString::number(i);
        rows.updatedAt << QDateTime::fromSecsSinceEpoch(updatedSeconds(i, revision), Qt::UTC);
    }
    return rows;
}

// The same rows as a plain sqlite3 program holds them: UTF-8 ids, seconds.
struct RawRows
{
    std::vector<std::string> ids;
    QList<QByteArray> data;
    std::vector<sqlite3_int64> updatedAt;
};

RawRows rawRows(const QList<QByteArray> &data, int revision)
{
    RawRows rows{{}, data, {}};
    for (int i = 0; i < rowCount; ++i) {
        rows.ids.push_back(std::to_string(i));
        rows.updatedAt.push_back(updatedSeconds(i, revision));
    }
    return rows;
}

// Wall time and the CPU time of the whole process (every thread), in nanoseconds.
struct Times
{
    qint64 wall = 0;
    qint64 cpu = 0;

    Times &operator+=(Times other)
    {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

class Stopwatch
{
public:
    Stopwatch()
    {
        m_wall.start();
        m_cpu = cpuNow();
    }
    Times elapsed() const { return {m_wall.nsecsElapsed(), cpuNow() - m_cpu}; }

private:
    static qint64 cpuNow()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
};

double perSecond(int rows, qint64 nanoseconds)
{
    return rows * 1e9 / double(nanoseconds);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A fresh store file in `root`, created by the store itself so that the raw connection
// writes to the same schema and journal mode.
QCoro::Task<QString> freshFile(QString root)
{
    QTemporaryDir folder(QDir(root).filePath(QStringLiteral("kelza_bench_XXXXXX")));
    folder.setAutoRemove(false);
    const QString path = folder.filePath(QStringLiteral("kelza_local.sqlite"));
    AppDatabase db([path] { return path; });
    co_await db.pendingOps();
    co_return path;
}

void removeFile(const QString &path)
{
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
}

// --- the baseline: sqlite3 prepared statements, one transaction per batch

class RawDatabase
{
public:
    RawDatabase(const QString &path, const char *synchronous)
    {
        if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK) {
            throw std::runtime_error("sqlite3_open failed");
        }
        exec("PRAGMA journal_mode = WAL");
        exec(std::string("PRAGMA synchronous = ") + synchronous);
    }
    ~RawDatabase() { sqlite3_close(m_db); }

    void exec(const std::string &sql)
    {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(m_db));
        }
    }

    // Prepares the statement once, then runs bind(statement, row) and the statement for
    // every row, batchSize rows per transaction; gives the time taken.
    template<typename Bind>
    Times writeAll(const char *sql, Bind bind)
    {
        const Stopwatch timer;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(m_db));
        }
        for (int start = 0; start < rowCount; start += batchSize) {
            exec("BEGIN");
            for (int i = start; i < std::min(start + batchSize, rowCount); ++i) {
                bind(statement, i);
                if (sqlite3_step(statement) != SQLITE_DONE) {
                    throw std::runtime_error(sqlite3_errmsg(m_db));
                }
                sqlite3_reset(statement);
            }
            exec("COMMIT");
        }
        sqlite3_finalize(statement);
        return timer.elapsed();
    }

private:
    sqlite3 *m_db = nullptr;
};

void bindText(sqlite3_stmt *statement, int index, const char *utf8, std::size_t size)
{
    sqlite3_bind_text(statement, index, utf8, int(size), SQLITE_STATIC);
}

void bindText(sqlite3_stmt *statement, int index, const QByteArray &utf8)
{
    bindText(statement, index, utf8.constData(), std::size_t(utf8.size()));
}

void bindText(sqlite3_stmt *statement, int index, const std::string &utf8)
{
    bindText(statement, index, utf8.data(), utf8.size());
}

Times rawUpsert(RawDatabase &raw, const RawRows &rows)
{
    return raw.writeAll(
        "INSERT INTO cached_entities (entity_type, entity_id, data, updated_at) VALUES ('team', ?, ?, ?) "
        "ON CONFLICT (entity_type, entity_id) DO UPDATE SET data = excluded.data, updated_at = excluded.updated_at",
        [&](sqlite3_stmt *statement, int i) {
            bindText(statement, 1, rows.ids[std::size_t(i)]);
            bindText(statement, 2, rows.data.at(i));
            sqlite3_bind_int64(statement, 3, rows.updatedAt[std::size_t(i)]);
        });
}

Times rawQueue(RawDatabase &raw, const QList<QByteArray> &payloads, const std::vector<std::string> &keys)
{
    return raw.writeAll("INSERT INTO pending_operations (entity_type, operation, method, endpoint, payload, "
                        "local_entity_id) VALUES ('team', 'create', 'POST', '/teams', ?, ?)",
                        [&](sqlite3_stmt *statement, int i) {
                            bindText(statement, 1, payloads.at(i));
                            bindText(statement, 2, keys[std::size_t(i)]);
                        });
}

// --- the store

// Builds and writes every batch, one after the other; gives the time taken.
QCoro::Task<Times> storeUpsert(AppDatabase &db, const StoreRows &rows)
{
    const QString type = QStringLiteral("team");
    const Stopwatch timer;
    for (int start = 0; start < rowCount; start += batchSize) {
        DatabaseBatch batch;
        batch.reserve(batchSize);
        for (int i = start; i < std::min(start + batchSize, rowCount); ++i) {
            batch.insertOrUpdate(
                CachedEntityValues::insert(type, rows.ids.at(i), rows.data.at(i), rows.updatedAt.at(i)));
        }
        co_await db.write(std::move(batch));
    }
    co_return timer.elapsed();
}

QCoro::Task<Times> storeQueue(AppDatabase &db, const QList<QByteArray> &payloads, const QList<QString> &keys)
{
    const QString endpoint = QStringLiteral("/teams");
    const QString type = QStringLiteral("team");
    const QString method = QStringLiteral("POST");
    const QString operation = QStringLiteral("create");
    const Stopwatch timer;
    for (int start = 0; start < rowCount; start += batchSize) {
        DatabaseBatch batch;
        batch.reserve(batchSize);
        for (int i = start; i < std::min(start + batchSize, rowCount); ++i) {
            batch.enqueueOperation(endpoint, type, keys.at(i), method, operation, payloads.at(i));
        }
        co_await db.write(std::move(batch));
    }
    co_return timer.elapsed();
}

struct Pair
{
    Times store;
    Times raw;
};

// Prints both figures of a round and gives the ratio of the measure that counts.
double roundRatio(const char *what, int round, int rows, Pair times, qint64 Times::*measure)
{
    std::printf("  %-14s round %d: store %7.0f rows/s (%7.0f per CPU s), raw %7.0f rows/s (%7.0f per CPU s)\n", what,
                round, perSecond(rows, times.store.wall), perSecond(rows, times.store.cpu),
                perSecond(rows, times.raw.wall), perSecond(rows, times.raw.cpu));
    return double(times.raw.*measure) / double(times.store.*measure);
}

QCoro::Task<double> cacheUpsertRatio(QList<QByteArray> first, QList<QByteArray> second)
{
    const StoreRows storeFirst = storeRows(first, 1);
    const StoreRows storeSecond = storeRows(second, 2);
    const RawRows rawFirst = rawRows(first, 1);
    const RawRows rawSecond = rawRows(second, 2);
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        Pair times;
        {
            const QString path = co_await freshFile(memoryRoot);
            {
                AppDatabase db([path] { return path; });
                co_await db.pendingOps(); // opens the file
                times.store += co_await storeUpsert(db, storeFirst);
                times.store += co_await storeUpsert(db, storeSecond);
            }
            removeFile(path);
        }
        {
            const QString path = co_await freshFile(memoryRoot);
            {
                RawDatabase raw(path, "NORMAL");
                times.raw += rawUpsert(raw, rawFirst);
                times.raw += rawUpsert(raw, rawSecond);
            }
            removeFile(path);
        }
        ratios.push_back(roundRatio("cache upsert", round, 2 * rowCount, times, &Times::cpu));
    }
    co_return median(ratios);
}

QCoro::Task<double> outboxInsertRatio(QList<QByteArray> payloads)
{
    QList<QString> storeKeys;
    std::vector<std::string> rawKeys;
    for (int i = 0; i < rowCount; ++i) {
        storeKeys << QStringLiteral("local_") + QString::number(i);
        rawKeys.push_back("local_" + std::to_string(i));
    }
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        Pair times;
        {
            const QString path = co_await freshFile(QDir::tempPath());
            {
                AppDatabase db([path] { return path; });
                co_await db.pendingOps();
                times.store = co_await storeQueue(db, payloads, storeKeys);
            }
            removeFile(path);
        }
        {
            const QString path = co_await freshFile(QDir::tempPath());
            {
                RawDatabase raw(path, "FULL");
                times.raw = rawQueue(raw, payloads, rawKeys);
            }
            removeFile(path);
        }
        ratios.push_back(roundRatio("outbox insert", round, rowCount, times, &Times::wall));
    }
    co_return median(ratios);
}

QCoro::Task<int> run()
{
    try {
        if (!QFileInfo(memoryRoot).isDir()) {
            std::fprintf(stderr, "benchmark needs a memory file system at %s\n", qPrintable(memoryRoot));
            co_return 1;
        }
        const QList<QByteArray> first = records(1);
        const QList<QByteArray> second = records(2);
        std::printf("%d rows of %lld bytes of JSON, batches of %d, %d rounds\n", rowCount,
                    qlonglong(first.first().size()), batchSize, rounds);

        const double cpu = co_await cacheUpsertRatio(first, second);
        const double full = co_await outboxInsertRatio(first);
        std::printf("store / raw sqlite3, cache upsert without disk wait (CPU): %.2f (goal >= 0.8)\n", cpu);
        std::printf("store / raw sqlite3, outbox insert with synchronous FULL:  %.2f (goal >= 0.9)\n", full);
        co_return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
    }
    co_return 1;
}

QCoro::Task<> runAndQuit()
{
    const int status = co_await run();
    QCoreApplication::exit(status);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, &app, [] { runAndQuit(); });
    return app.exec();
}
