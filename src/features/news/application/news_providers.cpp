/*
 * Wires the news data into the provider graph. One repository, built on the database and the API
 * client, serves both the stream of the feed and the detail fetched per post id. Those two are
 * disposed of automatically once unused; the repository isn't declared so.
 */
#include "features/news/application/news_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/news/data/news_repository.h"

#include <QCoro/QCoroTask>

namespace kelza {

const Provider<std::shared_ptr<NewsRepository>> newsRepositoryProvider{[](Ref &ref) {
    return std::make_shared<NewsRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
}};

const SyncResourceDeclaration newsSyncResource = [](Ref &) { return NewsRepository::syncResource(); };

const StreamProvider<QList<News>> newsFeedProvider{
    autoDispose, [](Ref &ref) { return ref.watch(newsRepositoryProvider)->watchAll(); }};

const FutureProviderFamily<News, qint64> newsDetailProvider{autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<News> {
                                                                // The local shared pointer keeps the repository
                                                                // alive while the coroutine is suspended in the
                                                                // fetch.
                                                                const std::shared_ptr<NewsRepository> repository =
                                                                    ref.watch(newsRepositoryProvider);
                                                                co_return co_await repository->fetchDetail(id);
                                                            }};

} // namespace kelza
