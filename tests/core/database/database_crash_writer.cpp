// Helper of tst_app_database_durability: queues operations into the local store at the
// path given as argument, one after the other without end, and prints the queue number
// of each one the store reports written. The test kills it at some point.

#include "core/database/app_database.h"

#include <QCoreApplication>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <exception>

using namespace kelza;

namespace {

QCoro::Task<> queueForever(AppDatabase &db)
{
    try {
        for (int i = 0;; ++i) {
            const QString number = QString::number(i);
            const qint64 id = co_await db.enqueueOperation(QStringLiteral("/teams"), QStringLiteral("team"),
                                                           QStringLiteral("local_") + number, QStringLiteral("POST"),
                                                           QStringLiteral("create"),
                                                           QByteArray("{\"nom\":\"Équipe ") + number.toUtf8() + "\"}");
            std::printf("%lld\n", qlonglong(id));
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
    QTimer::singleShot(0, &app, [&db] { queueForever(db); });
    return app.exec();
}
