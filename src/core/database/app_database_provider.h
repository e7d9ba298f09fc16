#pragma once

#include "core/database/app_database.h"
#include "platform/providers/provider.h"
#include "platform/providers/ref.h"

#include <memory>

namespace kelza {

// The one local store of the application, over "kelza_local.sqlite" in the documents
// folder (opened by its first operation), closed when the container disposes it.
inline const Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider{[](Ref &ref) {
    auto database = std::make_shared<AppDatabase>();
    ref.onDispose([database] { database->close(); });
    return database;
}};

} // namespace kelza
