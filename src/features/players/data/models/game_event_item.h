#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// One match event credited to a user. Read leniently; never written back.
struct GameEventItem
{
    qint64 id = 0;
    std::optional<qint64> idMatch;
    // The event label ("Buts Marqués").
    QString jeu;
    // The match minute.
    std::optional<QString> temps;
    // 1 is a valid event; other values are cancelled events.
    qint64 statut = 1;
    // From the nested "team" object, when it is one.
    std::optional<QString> teamName;
    std::optional<QString> createdAt;

    static GameEventItem fromJson(const boost::json::object &json);

    bool operator==(const GameEventItem &) const = default;
};

} // namespace kelza
