#pragma once

#include "features/teams/data/models/team_competition.h"
#include "features/teams/data/models/team_member.h"
#include "features/teams/data/models/team_owner.h"
#include "features/teams/data/models/team_statistics.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// A team, as the server and the local cache ("team" rows) hold it. Read leniently:
// only a member or competition element that is not an object throws
// json::JsonTypeError.
struct Team
{
    qint64 id = 0;
    // The owner's (manager's) user id.
    qint64 idUtilisateur = 0;
    QString nom;
    std::optional<QString> lieu;
    std::optional<QString> logo;
    qint64 statut = 1;
    // As the server counts them; the member list may be absent.
    std::optional<qint64> membersCount;
    std::optional<TeamStatistics> statistics;
    std::optional<TeamOwner> owner;
    QList<TeamMember> members;
    QList<TeamCompetition> competitions;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static Team fromJson(const boost::json::object &json);
    // Every key but "members", in a fixed order; absent values as null.
    boost::json::object toJson() const;

    // Whether some member's user id (not membership id) is `userId`.
    bool hasMember(qint64 userId) const;

    bool operator==(const Team &) const = default;
};

} // namespace kelza
