#include "shared/models/player_position.h"

#include "shared/utils/lenient_json.h"

namespace kelza {

using lenient::asDouble;
using lenient::asInt;
using lenient::asStr;

PlayerPosition PlayerPosition::fromJson(const boost::json::object &json)
{
    PlayerPosition position;
    position.id = asInt(json, "id").value_or(0);
    position.idUtilisateur = asInt(json, "id_utilisateur").value_or(0);
    position.idEquipe = asInt(json, "id_equipe");
    position.poste = asStr(json, "poste");
    position.categorie = asStr(json, "categorie");
    position.type = asStr(json, "type");
    position.piedFort = asStr(json, "pied_fort");
    position.numeroDeMaillot = asStr(json, "numero_de_maillot");
    position.taille = asDouble(json, "taille");
    position.poids = asDouble(json, "poids");
    position.nationalite = asStr(json, "nationalite");
    position.statut = asInt(json, "statut").value_or(1);
    if (const boost::json::object *team = lenient::objectAt(json, "team")) {
        position.teamName = asStr(*team, "nom");
        position.teamLogo = asStr(*team, "logo");
    }
    position.createdAt = asStr(json, "created_at");
    return position;
}

} // namespace kelza
