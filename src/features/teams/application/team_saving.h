#pragma once

#include "features/teams/data/models/team.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <optional>

namespace kelza {

class ProviderContainer;

// A team saved by saveTeam().
struct SavedTeam
{
    Team team;
    // Why the logo was not sent, the team being saved all the same; null when it was sent or
    // there was none to send.
    std::exception_ptr logoFailure;
};

// Creates a team (no id) or updates one, then sends its logo from `logoFile` when one is
// given and the team is known to the server (a positive id; a team known only locally gets
// no logo, now or later). A refusal of the team by the server throws its Failure and sends no
// logo; a failing logo does not throw, since the team is saved: it comes back in logoFailure,
// and saving again would save the team twice. The team list and the team's detail are
// refreshed in any case.
QCoro::Task<SavedTeam> saveTeam(ProviderContainer *container, std::optional<qint64> teamId, QString nom, QString lieu,
                                std::optional<QString> logoFile);

} // namespace kelza
