#pragma once

#include "core/network/api_client.h"
#include "support/in_memory_credential_store.h"
#include "support/virtual_sleeper.h"

#include <memory>

namespace kelza::test {

class LoopbackServer;

// A client of the loopback server's API ("/api") that never waits on the wall clock.
std::shared_ptr<ApiClient>
loopbackApiClient(const LoopbackServer &server,
                  std::shared_ptr<CredentialStore> credentials = std::make_shared<InMemoryCredentialStore>(),
                  std::shared_ptr<Sleeper> sleeper = std::make_shared<VirtualSleeper>());

// The same client of a loopback port that refuses every connection ("no network").
std::shared_ptr<ApiClient>
refusedApiClient(std::shared_ptr<CredentialStore> credentials = std::make_shared<InMemoryCredentialStore>(),
                 std::shared_ptr<Sleeper> sleeper = std::make_shared<VirtualSleeper>());

} // namespace kelza::test
