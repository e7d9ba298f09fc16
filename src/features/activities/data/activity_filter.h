#pragma once

#include <QtGlobal>

#include <optional>

namespace kelza {

// The filter of the activity list: a team and a status, each optional.
struct ActivityFilter
{
    std::optional<qint64> teamId;
    std::optional<qint64> statut;

    // A new filter: a true clear flag empties its field (even when a value is given too),
    // else a given value replaces the field, else the field is kept.
    ActivityFilter copyWith(std::optional<qint64> newTeamId = std::nullopt,
                            std::optional<qint64> newStatut = std::nullopt, bool clearTeamId = false,
                            bool clearStatut = false) const;
};

} // namespace kelza
