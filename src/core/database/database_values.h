#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kelza {

// Value sets: the columns of one write. Each column is present with a value or absent
// (std::nullopt). On insert an absent column takes its default; on update it keeps its
// stored value. A nullable column holds a present "none" as an empty inner optional.
// checkInsertable() throws std::invalid_argument, naming the column, when a column that
// an insert needs is absent; the table layer calls it before any SQL runs.

struct CachedEntityValues
{
    std::optional<QString> entityType;
    std::optional<QString> entityId;
    std::optional<QByteArray> data; // UTF-8 JSON text
    std::optional<QDateTime> updatedAt;
    std::optional<bool> dirty;
    std::optional<bool> deletedLocally;

    // The value set of every cache write: dirty and deleted_locally stay as they are.
    static CachedEntityValues insert(const QString &entityType, const QString &entityId, const QByteArray &json,
                                     const QDateTime &updatedAt);
    void checkInsertable() const;

    bool operator==(const CachedEntityValues &) const = default;
};

struct PendingOperationValues
{
    std::optional<qint64> id;
    std::optional<QString> entityType;
    std::optional<QString> operation;
    std::optional<QString> method;
    std::optional<QString> endpoint;
    std::optional<std::optional<QByteArray>> payload; // UTF-8 JSON text
    std::optional<std::optional<QString>> localEntityId;
    std::optional<QDateTime> createdAt;
    std::optional<int> retryCount;
    std::optional<std::optional<QString>> lastError;
    // Absent on insert: the row gets a new random key.
    std::optional<QString> idempotencyKey;

    // The value set of a newly queued write: id, created_at and retry_count take their
    // defaults, last_error is none, the idempotency key is made on insert.
    static PendingOperationValues queued(const QString &endpoint, const QString &entityType,
                                         const QString &localEntityId, const QString &method, const QString &operation,
                                         const std::optional<QByteArray> &payload);
    void checkInsertable() const;

    bool operator==(const PendingOperationValues &) const = default;
};

struct SyncMetaValues
{
    std::optional<QString> key;
    std::optional<QString> value;

    void checkInsertable() const;

    bool operator==(const SyncMetaValues &) const = default;
};

} // namespace kelza
