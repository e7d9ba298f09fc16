#pragma once

#include "platform/storage/database_error.h"

#include <QFuture>
#include <QPromise>
#include <QSqlDatabase>
#include <QString>
#include <QThread>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

class QObject;

namespace kelza {

// One background thread that owns one SQL connection; nothing else ever touches it.
//
// Jobs run on that thread one after another, in the order submit() was called. Their
// results come back through a QFuture, which a coroutine awaits with `co_await`; an
// exception thrown by a job is rethrown there unchanged. submit() and close() are called
// from one thread (the UI thread).
//
// The connection is opened by the first job: the opener receives the new, unopened
// connection and prepares it (file name, open, settings, schema). When the opener
// throws, that job fails with its exception and the next job tries again. The closer,
// when given, runs on the worker thread just before an open connection is closed, to let
// go of what the jobs kept on it (prepared statements).
class DatabaseWorker
{
public:
    using Opener = std::function<void(QSqlDatabase &)>;
    using Closer = std::function<void()>;

    explicit DatabaseWorker(Opener opener, Closer closer = {}, const QString &driver = QStringLiteral("QSQLITE"));
    ~DatabaseWorker();

    DatabaseWorker(const DatabaseWorker &) = delete;
    DatabaseWorker &operator=(const DatabaseWorker &) = delete;

    template<typename R>
    QFuture<R> submit(std::function<R(QSqlDatabase &)> job);

    // Lets the job that is running finish, closes and removes the connection and ends the
    // thread; returns when all that is done. The jobs still waiting to run, and jobs
    // submitted later, fail with DatabaseError::closed(). Closing twice does nothing.
    void close();
    // True from the moment close() is called; may be read from any thread.
    bool isClosed() const { return m_closed.load(); }

private:
    // Runs on the worker thread, after everything posted before; false once closed.
    bool post(std::function<void()> task);
    // Worker thread only: the open connection, opening it when needed.
    QSqlDatabase &connection();
    void closeConnection();

    Opener m_opener;
    Closer m_closer;
    QString m_driver;
    QString m_connectionName;
    QThread m_thread;
    std::unique_ptr<QObject> m_context; // lives in m_thread; receives the posted jobs
    QSqlDatabase m_database; // worker thread only
    bool m_opened = false; // worker thread only
    std::atomic<bool> m_closed = false; // set by the submitting thread
};

template<typename R>
QFuture<R> DatabaseWorker::submit(std::function<R(QSqlDatabase &)> job)
{
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    const bool posted = post([this, promise, job = std::move(job)] {
        if (m_closed.load()) {
            promise->setException(std::make_exception_ptr(DatabaseError::closed()));
            promise->finish();
            return;
        }
        try {
            QSqlDatabase &database = connection();
            if constexpr (std::is_void_v<R>) {
                job(database);
            } else {
                promise->addResult(job(database));
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    if (!posted) {
        promise->setException(std::make_exception_ptr(DatabaseError::closed()));
        promise->finish();
    }
    return future;
}

} // namespace kelza
