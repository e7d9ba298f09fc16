/*
 * Collects writes to the cache, the outbox and the sync watermarks in one list and later replays
 * them against a database session. The adding methods only append an entry, so no SQL runs until
 * apply() hands each one to the function of its table. The two query methods go by the kinds of
 * the entries, not by what they would change in the database.
 */
#include "core/database/database_batch.h"

#include "core/database/cached_entities_table.h"
#include "core/database/iso_date_time.h"
#include "core/database/pending_operations_table.h"
#include "core/database/sync_meta_table.h"

namespace kelza {

namespace {

template<typename... Handlers>
struct Overloaded : Handlers...
{
    using Handlers::operator()...;
};

template<typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

void DatabaseBatch::insertOrUpdate(CachedEntityValues values)
{
    // Throws before the append, so a set with a missing column leaves the batch as it was.
    values.checkInsertable();
    m_writes.emplaceBack(std::move(values));
}

void DatabaseBatch::insertOrUpdateRecord(const QString &entityType, QByteArray utf8Id, QByteArray json,
                                         const QDateTime &updatedAt)
{
    // Needs no check: a Record holds plain values, so none of its columns can be absent.
    m_writes.append(Record{entityType, std::move(utf8Id), std::move(json), updatedAt});
}

void DatabaseBatch::markDeletedLocally(const QString &entityType, const QString &entityId)
{
    m_writes.append(MarkDeleted{{entityType, entityId}});
}

void DatabaseBatch::removeEntity(const QString &entityType, const QString &entityId)
{
    m_writes.append(RemoveEntity{{entityType, entityId}});
}

void DatabaseBatch::enqueueOperation(const QString &endpoint, const QString &entityType, const QString &localEntityId,
                                     const QString &method, const QString &operation,
                                     const std::optional<QByteArray> &payload)
{
    // Copies of the batch share this value set, which is const and so cannot change under them.
    m_writes.append(QueueOperation{std::make_shared<const PendingOperationValues>(
        PendingOperationValues::queued(endpoint, entityType, localEntityId, method, operation, payload))});
}

void DatabaseBatch::removeOperation(qint64 id)
{
    m_writes.append(RemoveOperation{id});
}

void DatabaseBatch::setLastSyncedAt(const QString &entityType, const QDateTime &at)
{
    m_writes.append(SyncMetaValues{sync_meta_table::lastSyncKey(entityType), isoDateTimeText(at)});
}

// A write counts even if it will match no row; an empty batch gives false.
bool DatabaseBatch::changesCachedEntities() const
{
    return std::any_of(m_writes.cbegin(), m_writes.cend(), [](const Write &write) {
        return std::holds_alternative<CachedEntityValues>(write) || std::holds_alternative<Record>(write) ||
            std::holds_alternative<MarkDeleted>(write) || std::holds_alternative<RemoveEntity>(write);
    });
}

bool DatabaseBatch::touchesOutbox() const
{
    return std::any_of(m_writes.cbegin(), m_writes.cend(), [](const Write &write) {
        return std::holds_alternative<QueueOperation>(write) || std::holds_alternative<RemoveOperation>(write);
    });
}

void DatabaseBatch::apply(SqlSession &session) const
{
    // One handler for each alternative and no catch-all: a new kind of write does not compile
    // until it is handled here.
    const Overloaded run{
        [&](const CachedEntityValues &values) { cached_entities_table::insertOrUpdate(session, values); },
        [&](const Record &record) {
            cached_entities_table::insertOrUpdateRecord(session, record.entityType, record.utf8Id, record.json,
                                                        record.updatedAt);
        },
        [&](const MarkDeleted &key) {
            cached_entities_table::markDeletedLocally(session, key.entityType, key.entityId);
        },
        [&](const RemoveEntity &key) { cached_entities_table::remove(session, key.entityType, key.entityId); },
        [&](const QueueOperation &write) { pending_operations_table::insert(session, *write.values); },
        [&](const RemoveOperation &write) { pending_operations_table::remove(session, write.id); },
        [&](const SyncMetaValues &values) { sync_meta_table::insertOrUpdate(session, values); },
    };
    // Order decides the outcome: removing a key and then inserting it leaves a row, the reverse
    // leaves none. An exception ends the loop, and undoing the writes already run is left to the
    // surrounding transaction.
    for (const Write &write : m_writes) {
        std::visit(run, write);
    }
}

} // namespace kelza
