#include "features/teams/data/models/team_competition.h"

#include "platform/json/json_qt.h"
#include "shared/utils/lenient_json.h"

namespace kelza {

using lenient::asInt;
using lenient::asStr;

TeamCompetition TeamCompetition::fromJson(const boost::json::object &json)
{
    TeamCompetition competition;
    competition.id = asInt(json, "id").value_or(0);
    competition.nom = asStr(json, "nom").value_or(QString());
    competition.photo = asStr(json, "photo");
    competition.saison = asStr(json, "saison");
    competition.categorie = asStr(json, "categorie");
    competition.statut = asInt(json, "statut").value_or(1);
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
