#include "features/players/data/models/game_event_item.h"

#include "shared/utils/lenient_json.h"

namespace kelza {

using lenient::asInt;
using lenient::asStr;

GameEventItem GameEventItem::fromJson(const boost::json::object &json)
{
    GameEventItem event;
    event.id = asInt(json, "id").value_or(0);
    event.idMatch = asInt(json, "id_match");
    event.jeu = asStr(json, "jeu").value_or(QString());
    event.temps = asStr(json, "temps");
    event.statut = asInt(json, "statut").value_or(1);
    if (const boost::json::object *team = lenient::objectAt(json, "team"))
        event.teamName = asStr(*team, "nom");
    event.createdAt = asStr(json, "created_at");
    return event;
}

} // namespace kelza
