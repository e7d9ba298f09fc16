// Helper of tst_app_database_durability: writes into the local store at the path given as
// argument without end, alternating a page of cache rows as a pull writes it (committed
// without waiting for the disk) and a queued operation (synced), and prints each write the
// store reports done: "page <n>" or "queued <queue number>". The test kills it at some
// point.

#include "core/database/app_database.h"
#include "core/database/database_batch.h"

#include <QCoreApplication>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <exception>

using namespace kelza;

namespace {

constexpr int pageSize = 20;

DatabaseBatch page(int number)
{
    DatabaseBatch batch;
    for (int i = 0; i < pageSize; ++i) {
        const QString id = QString::number(number * pageSize + i);
        batch.insertOrUpdate(CachedEntityValues::insert(QStringLiteral("match"), id,
                                                        QByteArray("{\"id\":") + id.toUtf8() + "}",
                                                        QDateTime::fromSecsSinceEpoch(1700000000 + number)));
    }
    batch.setLastSyncedAt(QStringLiteral("match"), QDateTime::fromSecsSinceEpoch(1700000000 + number, Qt::UTC));
    return batch;
}

QCoro::Task<> writeForever(AppDatabase &db)
{
    try {
        for (int i = 0;; ++i) {
            co_await db.write(page(i));
            std::printf("page %d\n", i);
            std::fflush(stdout);
            const QString number = QString::number(i);
            const qint64 id = co_await db.enqueueOperation(QStringLiteral("/teams"), QStringLiteral("team"),
                                                           QStringLiteral("local_") + number, QStringLiteral("POST"),
                                                           QStringLiteral("create"),
                                                           QByteArray("{\"nom\":\"Équipe ") + number.toUtf8() + "\"}");
            std::printf("queued %lld\n", qlonglong(id));
            std::fflush(stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    AppDatabase db([path = QString::fromLocal8Bit(argv[1])] { return path; });
    QTimer::singleShot(0, &app, [&db] { writeForever(db); });
    return app.exec();
}
