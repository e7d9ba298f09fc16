#pragma once

#include "core/database/local_first_repository.h"
#include "core/sync/syncable_resource.h"
#include "features/competitions/data/models/competition.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace kelza {

class Clock;

// The competitions of the cache (entity type "competition", pulled from "/competitions"
// by the sync service), one competition fetched and cached on demand, and the deletion,
// queued in the outbox when the server cannot be reached. Creating and editing need the
// server: they go through CompetitionExtrasRepository.
class CompetitionsRepository final : public LocalFirstRepository<Competition>
{
public:
    static inline const QString entityTypeName = QStringLiteral("competition");

    // Both must outlive the repository; `clock` gives "now" (the system clock when none).
    CompetitionsRepository(AppDatabase &db, ApiClient &api, const Clock *clock = nullptr);

    // The competition from the server (a one-key wrapping object is unwrapped), cached.
    // Errors reach the caller unconverted.
    QCoro::Task<Competition> fetchDetail(qint64 id);
    // Deletes the competition and marks its cached row deleted; when the server cannot be
    // reached the deletion is queued and the row marked deleted at once. A refusal of the
    // server throws its Failure (message, status and field errors kept).
    QCoro::Task<> deleteCompetition(qint64 id);

    // The resource the sync service pulls for this repository.
    static SyncableResource syncResource();

    using LocalFirstRepository<Competition>::all;
    using LocalFirstRepository<Competition>::findById;
    using LocalFirstRepository<Competition>::watchAll;
};

} // namespace kelza
