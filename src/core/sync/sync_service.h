#pragma once

#include "core/sync/pull_failures.h"
#include "core/sync/sync_status.h"
#include "core/sync/syncable_resource.h"
#include "platform/providers/stream.h"
#include "platform/system/reachability_monitor.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace kelza {

class ApiClient;
class AppDatabase;
class Clock;

// Keeps the local store in step with the server. A run replays the outbox, then pulls
// every resource in the order it was given, and publishes its progress as a
// SyncStatus. A resource whose pull fails leaves the others going: the run pulls the
// rest and ends in `error`, naming it, and the resource is retried on its own schedule
// (see PullFailures), skipped by the runs that come before; an unreachable server ends
// the run at once. Runs start when the network comes back, when the server answers again
// after a request found it unreachable (and when the shell asks); one run at a time: a
// run asked for while one is going on is dropped. A request of a signed-in session that
// finds the server unreachable between runs publishes `error`, so that the shell retries.
class SyncService final : public QObject
{
    Q_OBJECT

public:
    // Pulls `resources` in this order (a later one for the same entity type replaces the
    // earlier in its place). Subscribes to `reachability` at once. `clock` gives the
    // change time of items that carry none (the system clock when none). All of them must
    // outlive the service.
    SyncService(AppDatabase &db, ApiClient &api, ReachabilityMonitor &reachability,
                QList<SyncableResource> resources = {}, const Clock *clock = nullptr, QObject *parent = nullptr);
    ~SyncService() override;

    // Appends a resource to the pull order, for one that no feature declares (the
    // application's resources come with the constructor). A resource registered again for
    // the same entity type replaces the earlier registration in its place. A resource
    // appended while a run pulls is pulled by that run.
    void registerResource(SyncableResource resource);
    const QList<SyncableResource> &resources() const { return m_resources; }

    // One run; returns when it has ended, or at once when a run is going on, which is then
    // followed by one more (what was asked meanwhile, a new session's first sync among them,
    // is not lost). Never throws: a failure is logged (without secrets) and published as
    // `error`. A run still going when the service is destroyed stops at its next step and
    // touches nothing of it.
    QCoro::Task<> syncNow();
    bool isRunning() const { return m_running; }
    // Starts syncNow() without waiting for it (a manual refresh, the shell).
    void startSync();

    // The statuses published after the listener subscribed.
    Stream<SyncStatus> statusStream() const;

    // Why the last `error` was published, in French: unreachableReason when the server
    // could not be reached, the resources whose pull failed (PullFailures::summary),
    // otherwise the failure's message; empty when that is only the generic "Une erreur
    // est survenue.".
    const QString &failureReason() const { return m_failureReason; }
    // When the next run is due, after one whose only failures were pulls of resources
    // (when the first of them is due again); none after any other run.
    std::optional<QDateTime> pullsRetryAt() const;
    // The resources whose pull failed are pulled by the next run, whatever their schedule
    // (their retry is due, or the user asks for one).
    void makeFailedPullsDue() { m_pullFailures.makeDue(); }
    static inline const QString unreachableReason = QStringLiteral("Serveur injoignable");

    // Ends the reachability subscription and closes the status stream.
    void dispose();

Q_SIGNALS:
    // Writes made offline that a run's drain delivered to the server (those it refused for
    // good are not counted).
    void writesDelivered(int count);

private:
    void onKindsChanged(const ConnectionKinds &kinds);
    void onServerAnswered();
    void onServerLost();
    void publish(SyncStatus status) const;
    // Drains the outbox and pulls every resource; false when there was no network.
    QCoro::Task<bool> run();
    QCoro::Task<> drainOutbox();
    QCoro::Task<> pullResources();

    AppDatabase &m_db;
    ApiClient &m_api;
    ReachabilityMonitor &m_reachability;
    const Clock &m_clock;
    QList<SyncableResource> m_resources;
    std::optional<StreamController<SyncStatus>> m_status{std::in_place};
    QMetaObject::Connection m_connectivity;
    QList<QMetaObject::Connection> m_serverWatch;
    QString m_failureReason;
    PullFailures m_pullFailures;
    bool m_pullsOnlyFailed = false;
    std::optional<ConnectionKinds> m_lastKinds;
    bool m_running = false;
    bool m_askedWhileRunning = false;
};

} // namespace kelza
