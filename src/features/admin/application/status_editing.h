#pragma once

#include "features/admin/application/admin_providers.h"
#include "features/admin/data/admin_config.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace kelza {

class ProviderContainer;

// The status codes the editor offers for an entity: every tabled one, but only 0 to 3 for
// users (the higher ones are shown, never offered).
QList<StatusOption> offeredStatusOptions(AdminEntity entity);

// The code the editor's drop-down shows: the one chosen, else the record's own when it is
// offered, else none.
std::optional<qint64> shownStatusChoice(AdminEntity entity, std::optional<qint64> chosen, qint64 recordStatut);

// Whether "Mettre à jour" may run: not busy, a code shown and other than the record's.
bool mayUpdateStatus(bool busy, std::optional<qint64> shown, qint64 recordStatut);

// Runs one change of the record of `key` (a status, a block, the administrator role), then
// reads the four administration lists and that record again, also when the editor is gone.
// A failed change reads nothing again.
QCoro::Task<> changeAdminRecord(ProviderContainer *container, AdminTargetKey key, QCoro::Task<> change);

} // namespace kelza
