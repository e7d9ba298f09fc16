/*
 * Fills a PlayerPosition from one JSON object, replacing some missing numbers with defaults and
 * leaving the other fields optional. The team's name and logo are lifted out of a nested object
 * into flat fields.
 */
#include "shared/models/player_position.h"

#include "shared/utils/lenient_json.h"

#include <boost/json/object.hpp>

namespace kelza {

PlayerPosition PlayerPosition::fromJson(const boost::json::object &json)
{
    PlayerPosition position;
    position.id = lenient::asInt(json, "id").value_or(0);
    position.idUtilisateur = lenient::asInt(json, "id_utilisateur").value_or(0);
    // Left optional, unlike the two ids above, so a missing team is distinct from id 0.
    position.idEquipe = lenient::asInt(json, "id_equipe");
    position.poste = lenient::asStr(json, "poste");
    position.categorie = lenient::asStr(json, "categorie");
    position.type = lenient::asStr(json, "type");
    position.piedFort = lenient::asStr(json, "pied_fort");
    position.numeroDeMaillot = lenient::asStr(json, "numero_de_maillot");
    position.taille = lenient::asDouble(json, "taille");
    position.poids = lenient::asDouble(json, "poids");
    position.nationalite = lenient::asStr(json, "nationalite");
    // A membership without a status counts as active, which lets PlayerUser::mainPosition choose
    // it.
    position.statut = lenient::asInt(json, "statut").value_or(1);
    if (const boost::json::object *team = lenient::objectAt(json, "team")) {
        position.teamName = lenient::asStr(*team, "nom");
        position.teamLogo = lenient::asStr(*team, "logo");
    }
    position.createdAt = lenient::asStr(json, "created_at");
    return position;
}

} // namespace kelza
