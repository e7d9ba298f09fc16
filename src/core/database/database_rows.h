#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kelza {

// Rows of the local store's three tables, as read back. JSON texts are UTF-8 bytes;
// date-times carry whole seconds and are local times.

// A cached server record (table cached_entities).
struct CachedEntity
{
    QString entityType;
    QString entityId;
    QByteArray data;
    QDateTime updatedAt;
    bool dirty = false;
    bool deletedLocally = false;

    bool operator==(const CachedEntity &) const = default;
};

// A queued write waiting for the server (table pending_operations).
struct PendingOperation
{
    qint64 id = 0;
    QString entityType;
    QString operation;
    QString method;
    QString endpoint;
    std::optional<QByteArray> payload;
    std::optional<QString> localEntityId;
    QDateTime createdAt;
    int retryCount = 0;
    std::optional<QString> lastError;
    // Random (32 hexadecimal digits), made when the write was queued; sent as the
    // Idempotency-Key header of every replay of this row.
    QString idempotencyKey;

    bool operator==(const PendingOperation &) const = default;
};

// A watermark of the sync service (table sync_meta).
struct SyncMetaData
{
    QString key;
    QString value;

    bool operator==(const SyncMetaData &) const = default;
};

} // namespace kelza
