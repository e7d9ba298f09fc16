#include "support/repository_fixture.h"

#include "support/loopback_api_client.h"
#include "support/task_runner.h"

namespace kelza::test {

RepositoryFixture::RepositoryFixture(bool reachable, const QDateTime &now)
    : database([path = folder.filePath(QStringLiteral("kelza_local.sqlite"))] { return path; })
    , clock(now)
    , api(reachable ? loopbackApiClient(server) : refusedApiClient())
{ }

void RepositoryFixture::cache(const QString &type, const QString &key, const QByteArray &record)
{
    awaitTask(database.upsertEntity(type, key, record, clock.now().addSecs(-3600)));
}

std::optional<CachedEntity> RepositoryFixture::cached(const QString &type, const QString &key)
{
    return awaitTask(database.findOne(type, key));
}

QList<RecordedRequest> RepositoryFixture::requestsTo(const QString &path) const
{
    return server.requestsTo(QStringLiteral("/api") + path);
}

} // namespace kelza::test
