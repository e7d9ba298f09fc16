#include "core/follow/follow_providers.h"

#include "core/follow/follow_repository.h"
#include "core/network/api_client_provider.h"

namespace kelza {

const Provider<std::shared_ptr<FollowRepository>> followRepositoryProvider{
    [](Ref &ref) { return std::make_shared<FollowRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<FollowStatus, FollowKey> followStatusProvider{
    autoDispose, [](Ref &ref, FollowKey key) -> QCoro::Task<FollowStatus> {
        const std::shared_ptr<FollowRepository> repository = ref.watch(followRepositoryProvider);
        co_return co_await repository->status(std::move(key));
    }};

} // namespace kelza
