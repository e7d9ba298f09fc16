#pragma once

#include "core/sync/sync_status.h"
#include "core/sync/syncable_resource.h"
#include "platform/providers/stream.h"
#include "platform/system/reachability_monitor.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

#include <QCoro/QCoroTask>

#include <optional>

namespace kelza {

class ApiClient;
class AppDatabase;
class Clock;

// Keeps the local store in step with the server. A run replays the outbox, then pulls
// every resource in the order it was given, and publishes its progress as a
// SyncStatus. Runs start when the network comes back (and when the shell asks); one run
// at a time: a run asked for while one is going on is dropped.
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

    // One run; returns when it has ended, or at once when a run is going on. Never
    // throws: a failure is logged (without secrets) and published as `error`.
    QCoro::Task<> syncNow();
    bool isRunning() const { return m_running; }

    // The statuses published after the listener subscribed.
    Stream<SyncStatus> statusStream() const;

    // Ends the reachability subscription and closes the status stream.
    void dispose();

private:
    void onKindsChanged(const ConnectionKinds &kinds);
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
    std::optional<ConnectionKinds> m_lastKinds;
    bool m_running = false;
};

} // namespace kelza
