#pragma once

#include "features/teams/data/teams_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace kelza {

// Told of an account that was registered but not added to its team: its id and temporary
// password, so that they can still be shown and the addition tried again.
using KeepAccount = std::function<void(qint64 userId, const QString &temporaryPassword)>;

// Registers the new member and adds them to the team (TeamsRepository::createMember), giving
// the temporary password. When the account was registered and the addition failed, `keep` is
// told of the account before the failure passes on.
QCoro::Task<QString> createMemberKeepingAccount(std::shared_ptr<TeamsRepository> repository, qint64 teamId,
                                                NewMember member, KeepAccount keep);

} // namespace kelza
