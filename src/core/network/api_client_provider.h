#pragma once

#include "platform/providers/provider.h"

#include <memory>

namespace kelza {

class ApiClient;

// The one ApiClient of the run, built on first read and kept for the life of
// the container. It restores the stored token from the credential store.
extern const Provider<std::shared_ptr<ApiClient>> apiClientProvider;

} // namespace kelza
