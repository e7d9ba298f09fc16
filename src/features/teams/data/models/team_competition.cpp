/*
 * Converts a competition entry between JSON and its record, for use by the team's own reader and
 * writer. Defaults become real values on the way back: an entry without "statut" reads as 1 and is
 * written as 1, whereas an absent photo, season or category stays absent and is written as null.
 */
#include "features/teams/data/models/team_competition.h"

#include "platform/json/json_qt.h"
#include "shared/utils/lenient_json.h"

#include <boost/json/object.hpp>

namespace kelza {

TeamCompetition TeamCompetition::fromJson(const boost::json::object &json)
{
    TeamCompetition competition;
    competition.id = lenient::asInt(json, "id").value_or(0);
    competition.nom = lenient::asStr(json, "nom").value_or(QString());
    competition.photo = lenient::asStr(json, "photo");
    competition.saison = lenient::asStr(json, "saison");
    competition.categorie = lenient::asStr(json, "categorie");
    competition.statut = lenient::asInt(json, "statut").value_or(1);
    return competition;
}

boost::json::object TeamCompetition::toJson() const
{
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"photo", json::toJsonValue(photo)},
        {"saison", json::toJsonValue(saison)},
        {"categorie", json::toJsonValue(categorie)},
        {"statut", statut},
    };
}

} // namespace kelza
