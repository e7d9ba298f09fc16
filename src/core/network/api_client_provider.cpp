#include "core/network/api_client_provider.h"

#include "core/network/api_client.h"
#include "platform/providers/provider_container.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/sleeper_provider.h"

namespace kelza {

const Provider<std::shared_ptr<ApiClient>> apiClientProvider{[](Ref &ref) {
    return std::make_shared<ApiClient>(ref.watch(credentialStoreProvider), ref.watch(sleeperProvider));
}};

} // namespace kelza
