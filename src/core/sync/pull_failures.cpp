#include "core/sync/pull_failures.h"

#include "core/sync/sync_retry_schedule.h"

#include <QStringList>

#include <algorithm>

namespace kelza {

void PullFailures::failed(const SyncableResource &resource, const QString &reason, const QDateTime &now)
{
    auto known = std::find_if(m_failures.begin(), m_failures.end(),
                              [&](const Failure &failure) { return failure.entityType == resource.entityType; });
    if (known == m_failures.end())
        known = m_failures.insert(m_failures.end(), Failure{resource.entityType, {}, {}, 0, {}});
    known->name = resource.label.isEmpty() ? resource.endpoint : resource.label;
    known->reason = reason;
    ++known->count;
    known->retryAt = now.addMSecs(SyncRetrySchedule::delayAfter(known->count).count());
}

void PullFailures::succeeded(const QString &entityType)
{
    m_failures.removeIf([&](const Failure &failure) { return failure.entityType == entityType; });
}

bool PullFailures::waits(const QString &entityType, const QDateTime &now) const
{
    return std::any_of(m_failures.cbegin(), m_failures.cend(), [&](const Failure &failure) {
        return failure.entityType == entityType && failure.retryAt > now;
    });
}

void PullFailures::makeDue()
{
    for (Failure &failure : m_failures)
        failure.retryAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

std::optional<QDateTime> PullFailures::nextRetryAt() const
{
    if (m_failures.isEmpty())
        return std::nullopt;
    const auto first = std::min_element(m_failures.cbegin(), m_failures.cend(),
                                        [](const Failure &a, const Failure &b) { return a.retryAt < b.retryAt; });
    return first->retryAt;
}

QString PullFailures::summary() const
{
    QStringList names;
    for (const Failure &failure : m_failures) {
        QString reason = failure.reason;
        if (reason.endsWith(u'.'))
            reason.chop(1);
        names.append(reason.isEmpty() ? failure.name : failure.name + QStringLiteral(" (") + reason + u')');
    }
    return names.join(QStringLiteral(", "));
}

} // namespace kelza
