/*
 * Derives a new filter by applying one rule to both the team and the status.
 */
#include "features/activities/data/activity_filter.h"

namespace kelza {

namespace {

std::optional<qint64> nextValue(std::optional<qint64> current, std::optional<qint64> given, bool clear)
{
    // Tested first: an absent value already means "keep", so emptying a field needs its own flag.
    if (clear)
        return std::nullopt;
    return given ? given : current;
}

} // namespace

ActivityFilter ActivityFilter::copyWith(std::optional<qint64> newTeamId, std::optional<qint64> newStatut,
                                        bool clearTeamId, bool clearStatut) const
{
    return ActivityFilter{nextValue(teamId, newTeamId, clearTeamId), nextValue(statut, newStatut, clearStatut)};
}

} // namespace kelza
