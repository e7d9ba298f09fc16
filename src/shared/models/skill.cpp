#include "shared/models/skill.h"

#include "shared/utils/lenient_json.h"

namespace kelza {

using lenient::asDouble;
using lenient::asInt;
using lenient::asStr;

Skill Skill::fromJson(const boost::json::object &json)
{
    Skill skill;
    skill.id = asInt(json, "id").value_or(0);
    skill.idUtilisateur = asInt(json, "id_utilisateur");
    skill.idActivite = asInt(json, "id_activite");
    skill.performance = asStr(json, "performance").value_or(QString());
    skill.valeur = asDouble(json, "valeur").value_or(0.0);
    skill.categorie = asStr(json, "categorie");
    skill.type = asStr(json, "type");
    skill.createdAt = asStr(json, "created_at");
    return skill;
}

} // namespace kelza
