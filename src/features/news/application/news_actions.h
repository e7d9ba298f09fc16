#pragma once

#include <QCoro/QCoroTask>

#include <memory>

namespace kelza {

class NewsRepository;
class ProviderContainer;

// Likes the post or takes the like back, as the server decides, then has its detail read
// again. The cached post, and so the feed, takes the new state from the repository.
// `container` must outlive the task (the application's does).
QCoro::Task<> likeNewsAndReload(std::shared_ptr<NewsRepository> repository, ProviderContainer *container, qint64 id);

} // namespace kelza
