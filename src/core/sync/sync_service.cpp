#include "core/sync/sync_service.h"

#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "core/sync/outbox_drain.h"
#include "core/sync/resource_pull.h"
#include "platform/async/detached_task.h"
#include "platform/async/exception_description.h"
#include "platform/http/transport_error.h"
#include "platform/providers/error_message.h"
#include "platform/system/clock.h"

#include <QDebug>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <exception>

namespace kelza {

namespace {

// The text of the error, for the log: a transport error's message (its text names no
// header, no query and no token), otherwise the error's class.
QString errorText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const http::TransportError &error) {
        return error.message().value_or(http::transportErrorKindName(error.kind()));
    } catch (...) {
        return describeCurrentException();
    }
}

// Why the error stopped the run, as the banner gives it; empty when nothing more precise
// than the generic text is known.
QString failureReasonOf(const std::exception_ptr &failure, const ApiClient &api)
{
    QString reason;
    try {
        std::rethrow_exception(failure);
    } catch (const http::TransportError &error) {
        if (!error.response() && api.isServerUnreachable())
            return SyncService::unreachableReason;
        reason = Failure::fromTransportError(error).message();
    } catch (...) {
        reason = errorMessageOf(std::current_exception());
    }
    return reason == Failure::fallbackMessage() ? QString() : reason;
}

// Whether the error says the server could not be reached: every other pull would fail
// alike.
bool meansUnreachable(const std::exception_ptr &failure, const ApiClient &api)
{
    try {
        std::rethrow_exception(failure);
    } catch (const http::TransportError &error) {
        return !error.response() && api.isServerUnreachable();
    } catch (...) {
        return false;
    }
}

} // namespace

SyncService::SyncService(AppDatabase &db, ApiClient &api, ReachabilityMonitor &reachability,
                         QList<SyncableResource> resources, const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_api(api)
    , m_reachability(reachability)
    , m_clock(clock ? *clock : systemClock())
{
    for (SyncableResource &resource : resources)
        registerResource(std::move(resource));
    m_connectivity = connect(&reachability, &ReachabilityMonitor::kindsChanged, this, &SyncService::onKindsChanged);
    // Queued: the answer that brought the server back is handled first (a sign-in sets
    // its session) before the run starts.
    m_serverWatch = {
        connect(&api, &ApiClient::serverAnswered, this, &SyncService::onServerAnswered, Qt::QueuedConnection),
        connect(&api, &ApiClient::serverLost, this, &SyncService::onServerLost),
    };
}

SyncService::~SyncService()
{
    dispose();
}

void SyncService::registerResource(SyncableResource resource)
{
    const auto same = std::find_if(m_resources.begin(), m_resources.end(), [&](const SyncableResource &known) {
        return known.entityType == resource.entityType;
    });
    if (same != m_resources.end())
        *same = std::move(resource);
    else
        m_resources.append(std::move(resource));
}

Stream<SyncStatus> SyncService::statusStream() const
{
    if (!m_status)
        return Stream<SyncStatus>(
            [](Stream<SyncStatus>::OnValue, Stream<SyncStatus>::OnError) { return Subscription(); });
    return m_status->stream();
}

void SyncService::dispose()
{
    disconnect(m_connectivity);
    for (const QMetaObject::Connection &connection : std::as_const(m_serverWatch))
        disconnect(connection);
    m_status.reset();
}

void SyncService::publish(SyncStatus status) const
{
    if (m_status)
        m_status->add(status);
}

void SyncService::onKindsChanged(const ConnectionKinds &kinds)
{
    if (m_lastKinds == kinds)
        return;
    m_lastKinds = kinds;
    if (kinds.contains(ConnectionKind::None)) {
        publish(SyncStatus::offline);
        return;
    }
    startDetached(syncNow(), "sync after a network change");
}

void SyncService::startSync()
{
    startDetached(syncNow(), "sync asked for");
}

void SyncService::onServerAnswered()
{
    // Without a session nothing can be sent or pulled; the sign-in starts its own run.
    if (m_api.token())
        startDetached(syncNow(), "sync when the server answers again");
}

void SyncService::onServerLost()
{
    // A run that is going on publishes its own end; without a network, `offline` says more;
    // without a session there is nothing to sync.
    if (m_running || !m_api.token() || m_reachability.currentKinds().contains(ConnectionKind::None))
        return;
    m_failureReason = unreachableReason;
    publish(SyncStatus::error);
}

QCoro::Task<> SyncService::syncNow()
{
    if (m_running) {
        m_askedWhileRunning = true;
        co_return;
    }
    m_running = true;
    m_askedWhileRunning = false;
    publish(SyncStatus::syncing);

    // The service may go while the run waits (the application closing, a test's fixture):
    // from then on nothing of it is touched, and the run stops at its next step.
    const QPointer<SyncService> self(this);
    std::exception_ptr failure;
    bool ran = false;
    try {
        auto running = run();
        ran = co_await running;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_pullsOnlyFailed = !failure && ran && !m_pullFailures.isEmpty();
    if (failure) {
        m_failureReason = failureReasonOf(failure, m_api);
        qDebug().noquote() << QStringLiteral("SyncService.syncNow failed: ") + errorText(failure);
        publish(SyncStatus::error);
    } else if (m_pullsOnlyFailed) {
        m_failureReason = m_pullFailures.summary();
        publish(SyncStatus::error);
    } else if (ran) {
        publish(SyncStatus::idle);
    }
    m_running = false;
    if (m_askedWhileRunning)
        startDetached(syncNow(), "sync asked for during a run");
}

QCoro::Task<bool> SyncService::run()
{
    if (m_reachability.currentKinds().contains(ConnectionKind::None)) {
        publish(SyncStatus::offline);
        co_return false;
    }
    const QPointer<SyncService> self(this);
    auto draining = drainOutbox();
    co_await draining;
    if (!self)
        co_return false;
    auto pulling = pullResources();
    co_await pulling;
    co_return true;
}

QCoro::Task<> SyncService::drainOutbox()
{
    const QPointer<SyncService> self(this);
    // Replayed without a session, every operation would be refused and lost.
    auto restoring = m_api.waitForTokenRestore();
    co_await restoring;
    if (!self || !m_api.token())
        co_return;
    OutboxDrain drain(m_db, m_api);
    std::exception_ptr failure;
    try {
        auto draining = drain.run();
        co_await draining;
    } catch (...) {
        failure = std::current_exception();
    }
    // What the server took is told even when a later operation stopped the drain.
    if (self && drain.delivered() > 0)
        Q_EMIT self->writesDelivered(drain.delivered());
    if (failure)
        std::rethrow_exception(failure);
}

std::optional<QDateTime> SyncService::pullsRetryAt() const
{
    if (!m_pullsOnlyFailed)
        return std::nullopt;
    return m_pullFailures.nextRetryAt();
}

QCoro::Task<> SyncService::pullResources()
{
    const QPointer<SyncService> self(this);
    ResourcePull pull(m_db, m_api, m_clock);
    for (qsizetype i = 0; i < m_resources.size(); ++i) {
        const SyncableResource resource = m_resources.at(i);
        if (m_pullFailures.waits(resource.entityType, m_clock.now()))
            continue;
        std::exception_ptr failure;
        try {
            auto pulling = pull.run(resource);
            co_await pulling;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (!failure) {
            m_pullFailures.succeeded(resource.entityType);
            continue;
        }
        if (meansUnreachable(failure, m_api))
            std::rethrow_exception(failure);
        qDebug().noquote() << QStringLiteral("SyncService.syncNow failed: ") + resource.entityType +
                QStringLiteral(": ") + errorText(failure);
        m_pullFailures.failed(resource, failureReasonOf(failure, m_api), m_clock.now());
    }
}

} // namespace kelza
