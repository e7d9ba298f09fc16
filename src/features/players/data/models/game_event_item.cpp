/*
 * Fills an event field by field from a JSON object, putting 0, an empty text or 1 in place of a
 * plain field without a usable value and leaving the optional ones empty.
 */
#include "features/players/data/models/game_event_item.h"

#include "shared/utils/lenient_json.h"

#include <boost/json/object.hpp>

namespace kelza {

GameEventItem GameEventItem::fromJson(const boost::json::object &json)
{
    GameEventItem event;
    event.id = lenient::asInt(json, "id").value_or(0);
    event.idMatch = lenient::asInt(json, "id_match");
    event.jeu = lenient::asStr(json, "jeu").value_or(QString());
    event.temps = lenient::asStr(json, "temps");
    // An event without a status counts as valid.
    event.statut = lenient::asInt(json, "statut").value_or(1);
    if (const boost::json::object *team = lenient::objectAt(json, "team"))
        event.teamName = lenient::asStr(*team, "nom");
    event.createdAt = lenient::asStr(json, "created_at");
    return event;
}

} // namespace kelza
