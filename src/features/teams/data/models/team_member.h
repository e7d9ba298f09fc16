#pragma once

#include "shared/models/player_position.h"
#include "shared/models/player_user.h"

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// A user seen as a member of one team, with the post held there.
struct TeamMember
{
    PlayerUser user;
    std::optional<PlayerPosition> position;

    // The user's membership of `teamId`, else the user's first membership, else none.
    static TeamMember fromJson(const boost::json::object &json, qint64 teamId);

    // The membership's id when there is one, else the user's.
    qint64 id() const;

    // prenoms then nom (given names first, unlike PlayerUser::fullName); "" when both
    // are missing.
    QString fullName() const;

    bool operator==(const TeamMember &) const = default;
};

} // namespace kelza
