// Upserts 10,000 cached records of about 1 KB of JSON in batches, the way the sync pull
// writes its pages, then reads them back as one list; prints rows per second.

#include "core/database/app_database.h"
#include "core/database/database_batch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <exception>
#include <utility>

using namespace kelza;

namespace {

constexpr int rowCount = 10000;

QByteArray recordJson(int id)
{
    const QByteArray text = QByteArray("Équipe de démonstration ").repeated(38).left(900);
    return QStringLiteral(R"({"id":%1,"nom":"Équipe %1","statut":1,"id_utilisateur":42,)"
                          R"("updated_at":"2024-03-05T12:00:00.000000Z","description":"%2"})")
        .arg(id)
        .arg(QString::fromUtf8(text))
        .toUtf8();
}

double perSecond(int rows, qint64 nanoseconds)
{
    return rows * 1e9 / double(nanoseconds);
}

QList<DatabaseBatch> batches(const QList<QByteArray> &records, int batchSize)
{
    const QDateTime at = QDateTime::currentDateTimeUtc(); // as pulled records carry it
    QList<DatabaseBatch> result;
    for (int start = 0; start < records.size(); start += batchSize) {
        DatabaseBatch batch;
        for (int i = start; i < std::min<int>(start + batchSize, records.size()); ++i) {
            batch.insertOrUpdate(
                CachedEntityValues::insert(QStringLiteral("team"), QString::number(i), records.at(i), at.addSecs(i)));
        }
        result << batch;
    }
    return result;
}

// Writes every record in batches of batchSize, one batch after the other; gives the time
// spent writing and the time including building the batches.
QCoro::Task<std::pair<qint64, qint64>> writeAll(AppDatabase &db, const QList<QByteArray> &records, int batchSize)
{
    QElapsedTimer timer;
    timer.start();
    const QList<DatabaseBatch> pages = batches(records, batchSize);
    const qint64 built = timer.nsecsElapsed();
    for (const DatabaseBatch &page : pages) {
        co_await db.write(page);
    }
    const qint64 elapsed = timer.nsecsElapsed();
    co_return std::pair(elapsed - built, elapsed);
}

void report(const char *what, int batchSize, std::pair<qint64, qint64> times)
{
    std::printf("%s, batches of %5d: %8.0f rows/s written (%4.0f ms), "
                "%8.0f rows/s with building the batches (%4.0f ms)\n",
                what, batchSize, perSecond(rowCount, times.first), times.first / 1e6, perSecond(rowCount, times.second),
                times.second / 1e6);
}

QCoro::Task<int> run()
{
    try {
        QList<QByteArray> records;
        for (int i = 0; i < rowCount; ++i) {
            records << recordJson(i);
        }
        std::printf("%d rows of %lld bytes of JSON\n", rowCount, qlonglong(records.first().size()));

        {
            QTemporaryDir folder;
            AppDatabase db([path = folder.filePath(QStringLiteral("kelza_local.sqlite"))] { return path; });
            co_await db.pendingOps();
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < 100; ++i) {
                co_await db.lastSyncedAt(QStringLiteral("team"));
            }
            std::printf("round trip of a small read: %.2f ms\n", timer.nsecsElapsed() / 1e8);
        }
        for (int batchSize : {100, 500, 1000, rowCount}) {
            QTemporaryDir folder;
            AppDatabase db([path = folder.filePath(QStringLiteral("kelza_local.sqlite"))] { return path; });
            co_await db.pendingOps(); // opens the file
            report("insert", batchSize, co_await writeAll(db, records, batchSize));
            report("update", batchSize, co_await writeAll(db, records, batchSize));

            if (batchSize == rowCount) {
                QElapsedTimer timer;
                timer.start();
                const QList<CachedEntity> rows = co_await db.allOfType(QStringLiteral("team"));
                const qint64 elapsed = timer.nsecsElapsed();
                std::printf("allOfType: %8.0f rows/s (%.0f ms, %lld rows)\n", perSecond(rows.size(), elapsed),
                            elapsed / 1e6, qlonglong(rows.size()));
            }
        }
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
