#include "core/database/app_database_provider.h"

#include "core/database/app_database.h"
#include "platform/providers/ref.h"

namespace kelza {

const Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider{[](Ref &ref) {
    auto database = std::make_shared<AppDatabase>();
    ref.onDispose([database] { database->close(); });
    return database;
}};

} // namespace kelza
