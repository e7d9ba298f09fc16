#include "platform/storage/keychain_credential_store.h"

#include "platform/system/first_frame.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace kelza {

namespace {

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template<typename JobType>
std::unique_ptr<JobType, DeleteLater> makeJob(const QString &service, const QString &key)
{
    std::unique_ptr<JobType, DeleteLater> job(new JobType(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and waits for it to finish.
QCoro::Task<> run(QKeychain::Job &job)
{
    // Connected before the start, should a back-end ever finish within start().
    bool finished = false;
    const QMetaObject::Connection connection =
        QObject::connect(&job, &QKeychain::Job::finished, [&finished] { finished = true; });
    job.start();
    if (!finished)
        co_await qCoro(&job, &QKeychain::Job::finished);
    QObject::disconnect(connection);
}

// The text names the operation, the key and the store's error code, never a value.
[[noreturn]] void throwStoreError(const char *operation, const QString &key, QKeychain::Error error)
{
    throw CredentialStoreError(std::string("credential store: ") + operation + " of \"" + key.toStdString() +
                               "\" failed (QtKeychain error " + std::to_string(int(error)) + ")");
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(std::shared_ptr<FirstFrame> firstFrame, QString service)
    : m_firstFrame(std::move(firstFrame))
    , m_service(std::move(service))
{ }

QCoro::Task<> KeychainCredentialStore::firstFrameShown()
{
    if (m_firstFrame)
        co_await m_firstFrame->waitUntilShown();
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    co_await firstFrameShown();
    const auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(*job);
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->textData();
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        throwStoreError("read", key, job->error());
    }
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString value)
{
    co_await firstFrameShown();
    const auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(*job);
    if (job->error() != QKeychain::NoError)
        throwStoreError("write", key, job->error());
}

QCoro::Task<> KeychainCredentialStore::remove(QString key)
{
    co_await firstFrameShown();
    const auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(*job);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throwStoreError("removal", key, job->error());
}

} // namespace kelza
