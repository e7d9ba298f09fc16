#pragma once

#include "features/players/data/models/game_event_item.h"
#include "shared/models/skill.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

namespace kelza {

// The statistics of one user. Read leniently; never written back.
struct UserStats
{
    qint64 totalGoals = 0;
    qint64 totalMatches = 0;
    qint64 teamsCount = 0;
    // Event label to count, in the server's order.
    QList<QPair<QString, qint64>> eventsByType;
    QList<GameEventItem> recentEvents;
    QList<Skill> skills;

    // "recent_events" and "skills", when present, must be lists of objects (else
    // json::JsonTypeError); an "events_by_type" that is not an object reads as empty.
    static UserStats fromJson(const boost::json::object &json);

    // The skills whose type is exactly `type`, in their order.
    QList<Skill> skillsOfType(const QString &type) const;

    bool operator==(const UserStats &) const = default;
};

} // namespace kelza
