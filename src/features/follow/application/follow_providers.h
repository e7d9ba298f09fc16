#pragma once

#include "core/network/api_client_provider.h"
#include "features/follow/data/follow_repository.h"
#include "features/follow/data/models/follow_key.h"
#include "features/follow/data/models/follow_status.h"
#include "platform/providers/providers.h"

#include <memory>

namespace kelza {

inline const Provider<std::shared_ptr<FollowRepository>> followRepositoryProvider{
    [](Ref &ref) { return std::make_shared<FollowRepository>(ref.watch(apiClientProvider)); }};

// The status of one followed thing. Keys compare by value, so every follow button on
// the same thing shares this status.
inline const FutureProviderFamily<FollowStatus, FollowKey> followStatusProvider{
    autoDispose, [](Ref &ref, FollowKey key) -> QCoro::Task<FollowStatus> {
        const std::shared_ptr<FollowRepository> repository = ref.watch(followRepositoryProvider);
        co_return co_await repository->status(std::move(key));
    }};

} // namespace kelza
