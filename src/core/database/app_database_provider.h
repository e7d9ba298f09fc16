#pragma once

#include "platform/providers/provider.h"

#include <memory>

namespace kelza {

class AppDatabase;

// The one local store of the application, over "kelza_local.sqlite" in the documents
// folder (opened by its first operation), closed when the container disposes it.
extern const Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider;

} // namespace kelza
