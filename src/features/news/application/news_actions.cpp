/*
 * Waits for the like call to end before invalidating that post's detail; an exception from the
 * call skips the invalidation.
 */
#include "features/news/application/news_actions.h"

#include "features/news/application/news_providers.h"
#include "features/news/data/news_repository.h"
#include "platform/providers/provider_container.h"

namespace kelza {

QCoro::Task<> likeNewsAndReload(std::shared_ptr<NewsRepository> repository, ProviderContainer *container, qint64 id)
{
    auto like = repository->toggleLike(id);
    co_await std::move(like);
    container->invalidate(newsDetailProvider(id));
}

} // namespace kelza
