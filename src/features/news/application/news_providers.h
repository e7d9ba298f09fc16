#pragma once

#include "core/sync/sync_providers.h"
#include "features/news/data/models/news.h"
#include "platform/providers/providers.h"

#include <QList>

#include <memory>

namespace kelza {

class NewsRepository;

// The news repository of the run.
extern const Provider<std::shared_ptr<NewsRepository>> newsRepositoryProvider;

// The "news" rows are pulled from "/news".
extern const SyncResourceDeclaration newsSyncResource;

// The cached posts, most recently updated first, again after every change of the cache;
// never asks the server.
extern const StreamProvider<QList<News>> newsFeedProvider;

// One post from the server, cached.
extern const FutureProviderFamily<News, qint64> newsDetailProvider;

} // namespace kelza
