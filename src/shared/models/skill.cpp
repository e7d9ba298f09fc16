/*
 * Fills a Skill from one JSON object, giving the name and value plain defaults while the ids of
 * user and activity may stay absent.
 */
#include "shared/models/skill.h"

#include "shared/utils/lenient_json.h"

#include <boost/json/object.hpp>

namespace kelza {

Skill Skill::fromJson(const boost::json::object &json)
{
    Skill skill;
    skill.id = lenient::asInt(json, "id").value_or(0);
    skill.idUtilisateur = lenient::asInt(json, "id_utilisateur");
    skill.idActivite = lenient::asInt(json, "id_activite");
    skill.performance = lenient::asStr(json, "performance").value_or(QString());
    // A missing value becomes 0, and no range is applied.
    skill.valeur = lenient::asDouble(json, "valeur").value_or(0.0);
    skill.categorie = lenient::asStr(json, "categorie");
    skill.type = lenient::asStr(json, "type");
    skill.createdAt = lenient::asStr(json, "created_at");
    return skill;
}

} // namespace kelza
