/*
 * Builds the value sets for new rows and checks sets before an insert. The checks cover the NOT
 * NULL columns that have no default in the schema; the builders leave the columns with a default
 * unset. The first missing column, in the order checked, ends the check with an exception.
 */
#include "core/database/database_values.h"

#include <stdexcept>
#include <string>

namespace kelza {

namespace {

template<typename T>
void require(const std::optional<T> &column, const char *table, const char *name)
{
    // Tests presence only, so an empty string passes. An absent data column gives
    // "cached_entities.data is required on insert".
    if (!column.has_value()) {
        throw std::invalid_argument(std::string(table) + "." + name + " is required on insert");
    }
}

} // namespace

CachedEntityValues CachedEntityValues::insert(const QString &entityType, const QString &entityId,
                                              const QByteArray &json, const QDateTime &updatedAt)
{
    CachedEntityValues values;
    values.entityType = entityType;
    values.entityId = entityId;
    values.data = json;
    values.updatedAt = updatedAt;
    return values;
}

void CachedEntityValues::checkInsertable() const
{
    require(entityType, "cached_entities", "entity_type");
    require(entityId, "cached_entities", "entity_id");
    require(data, "cached_entities", "data");
    require(updatedAt, "cached_entities", "updated_at");
}

PendingOperationValues PendingOperationValues::queued(const QString &endpoint, const QString &entityType,
                                                      const QString &localEntityId, const QString &method,
                                                      const QString &operation,
                                                      const std::optional<QByteArray> &payload)
{
    PendingOperationValues values;
    values.endpoint = endpoint;
    values.entityType = entityType;
    values.localEntityId = std::optional<QString>(localEntityId);
    values.method = method;
    values.operation = operation;
    // A payload of none becomes a present column that holds none, not an absent column.
    values.payload = payload;
    // Assigning std::nullopt here would make the column absent instead of none.
    values.lastError = std::optional<QString>();
    return values;
}

void PendingOperationValues::checkInsertable() const
{
    require(entityType, "pending_operations", "entity_type");
    require(operation, "pending_operations", "operation");
    require(method, "pending_operations", "method");
    require(endpoint, "pending_operations", "endpoint");
}

void SyncMetaValues::checkInsertable() const
{
    require(key, "sync_meta", "key");
    require(value, "sync_meta", "value");
}

} // namespace kelza
