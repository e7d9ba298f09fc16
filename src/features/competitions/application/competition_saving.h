#pragma once

#include "features/competitions/data/competition_extras_repository.h"
#include "features/competitions/data/models/competition.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <optional>

namespace kelza {

class ProviderContainer;

// A competition saved by saveCompetition().
struct SavedCompetition
{
    Competition competition;
    // Why the cover was not sent, the competition being saved all the same; null when it was
    // sent or there was none to send.
    std::exception_ptr coverFailure;
};

// Creates a competition (no id) or replaces the form's values of one, then sends the cover
// from `coverFile` when one is given. Both need the server: a refusal or an unreachable
// server throws its Failure and sends no cover. A failing cover does not throw, since the
// competition is saved: it comes back in coverFailure, and the caller saves again under the
// saved id, never creating it twice. The competition's detail and overview are read again.
QCoro::Task<SavedCompetition> saveCompetition(ProviderContainer *container, std::optional<qint64> id,
                                              CompetitionDraft draft, std::optional<QString> coverFile);

} // namespace kelza
