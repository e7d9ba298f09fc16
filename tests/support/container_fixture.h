#pragma once

#include "platform/providers/provider_container.h"
#include "support/loopback_server.h"
#include "support/pending_work.h"
#include "support/test_environment.h"

namespace kelza::test {

// The application's providers over a test's own world: a connected network, the local
// database in a folder of its own and an API client of the loopback server. A test's fixture
// derives from it and overrides what else it needs before the first read.
struct ContainerFixture
{
    ContainerFixture();

    // First, so that it goes last.
    PendingWorkDrain drain;
    TemporaryFolder folder;
    LoopbackServer server;
    ProviderContainer container;
};

} // namespace kelza::test
