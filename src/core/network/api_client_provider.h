#pragma once

#include "core/network/api_client.h"
#include "platform/providers/provider.h"
#include "platform/providers/provider_container.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/sleeper_provider.h"

#include <memory>

namespace kelza {

// The one ApiClient of the run, built on first read and kept for the life of
// the container. It restores the stored token from the credential store.
inline const Provider<std::shared_ptr<ApiClient>> apiClientProvider{[](Ref &ref) {
    return std::make_shared<ApiClient>(ref.watch(credentialStoreProvider), ref.watch(sleeperProvider));
}};

} // namespace kelza
