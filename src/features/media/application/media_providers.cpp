/*
 * Creates the media repository on the API client taken from its provider, which the repository
 * then uses by reference.
 */
#include "features/media/application/media_providers.h"

#include "core/network/api_client_provider.h"
#include "features/media/data/media_repository.h"
#include "platform/providers/providers.h"

namespace kelza {

const Provider<std::shared_ptr<MediaRepository>> mediaRepositoryProvider{
    [](Ref &ref) { return std::make_shared<MediaRepository>(*ref.watch(apiClientProvider)); }};

} // namespace kelza
