/*
 * Holds the rules of the status editor: which codes it offers, which one it shows, when an update
 * may run and what is read again after a change.
 */
#include "features/admin/application/status_editing.h"

#include "platform/providers/provider_container.h"

#include <algorithm>

namespace kelza {

namespace {

constexpr qint64 kHighestOfferedUserStatus = 3;

} // namespace

QList<StatusOption> offeredStatusOptions(AdminEntity entity)
{
    // This is a copy, so the removal below leaves the shared option table intact.
    QList<StatusOption> offered = AdminStatus::options(entity);
    if (entity == AdminEntity::utilisateurs)
        offered.removeIf([](const StatusOption &option) { return option.statut > kHighestOfferedUserStatus; });
    return offered;
}

std::optional<qint64> shownStatusChoice(AdminEntity entity, std::optional<qint64> chosen, qint64 recordStatut)
{
    if (chosen)
        return chosen;
    const QList<StatusOption> offered = offeredStatusOptions(entity);
    const bool isOffered = std::any_of(offered.cbegin(), offered.cend(), [recordStatut](const StatusOption &option) {
        return option.statut == recordStatut;
    });
    // A user whose record holds 5 gets no selection, since users are offered 0 to 3.
    return isOffered ? std::optional<qint64>(recordStatut) : std::nullopt;
}

bool mayUpdateStatus(bool busy, std::optional<qint64> shown, qint64 recordStatut)
{
    return !busy && shown && *shown != recordStatut;
}

QCoro::Task<> changeAdminRecord(ProviderContainer *container, AdminTargetKey key, QCoro::Task<> change)
{
    // QCoro tasks start when they are created, so the change may already be running when it is
    // passed in.
    co_await std::move(change);
    container->invalidate(adminUsersProvider);
    container->invalidate(adminTeamsProvider);
    container->invalidate(adminCompetitionsProvider);
    container->invalidate(adminFieldsProvider);
    container->invalidate(adminTargetProvider(key));
}

} // namespace kelza
