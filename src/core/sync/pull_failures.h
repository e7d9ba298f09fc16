#pragma once

#include "core/sync/syncable_resource.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelza {

// The resources whose last pull failed, each retried on its own schedule, whatever the
// others do: due again 15 s after its first failure in a row, then after twice the wait
// before, never more than 5 min (the pace of SyncRetrySchedule). A pull that goes
// through forgets the resource's failures.
class PullFailures
{
public:
    // `reason`: why it failed, in French; empty when nothing more precise than the generic
    // "Une erreur est survenue." is known.
    void failed(const SyncableResource &resource, const QString &reason, const QDateTime &now);
    void succeeded(const QString &entityType);
    // Whether the resource failed and its retry is not due yet.
    bool waits(const QString &entityType, const QDateTime &now) const;
    // Makes every failed resource due at once (the user asks for a retry).
    void makeDue();

    bool isEmpty() const { return m_failures.isEmpty(); }
    // When the first failed resource is due again; none when none failed.
    std::optional<QDateTime> nextRetryAt() const;
    // The failed resources by their names, each with its reason when it has one, in the
    // order they first failed: "Actualités (Réponse du serveur trop volumineuse), Équipes".
    QString summary() const;

private:
    struct Failure
    {
        QString entityType;
        QString name;
        QString reason;
        int count = 0;
        QDateTime retryAt;
    };

    QList<Failure> m_failures;
};

} // namespace kelza
