#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// One membership of a user in a team: the post held, the age category and the
// physical data recorded for it. Read leniently; never written back.
struct PlayerPosition
{
    qint64 id = 0;
    qint64 idUtilisateur = 0;
    std::optional<qint64> idEquipe;
    std::optional<QString> poste;
    std::optional<QString> categorie;
    // The post's group in the posts table ("Joueurs", "Personnel Technique"…).
    std::optional<QString> type;
    std::optional<QString> piedFort;
    std::optional<QString> numeroDeMaillot;
    // Metres.
    std::optional<double> taille;
    // Kilograms.
    std::optional<double> poids;
    std::optional<QString> nationalite;
    // 1 is active; any other value is shown as inactive.
    qint64 statut = 1;
    // From the nested "team" object, when it is one.
    std::optional<QString> teamName;
    std::optional<QString> teamLogo;
    std::optional<QString> createdAt;

    static PlayerPosition fromJson(const boost::json::object &json);

    bool operator==(const PlayerPosition &) const = default;
};

} // namespace kelza
