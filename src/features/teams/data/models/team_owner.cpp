/*
 * Reads and writes the owner embedded in a team. A missing id becomes 0 and is written as 0, while
 * missing texts survive a round trip as absent.
 */
#include "features/teams/data/models/team_owner.h"

#include "platform/json/json_qt.h"
#include "shared/utils/lenient_json.h"
#include "shared/utils/person_name.h"

#include <boost/json/object.hpp>

namespace kelza {

TeamOwner TeamOwner::fromJson(const boost::json::object &json)
{
    TeamOwner owner;
    owner.id = lenient::asInt(json, "id").value_or(0);
    owner.nom = lenient::asStr(json, "nom");
    owner.prenoms = lenient::asStr(json, "prenoms");
    owner.avatar = lenient::asStr(json, "avatar");
    owner.email = lenient::asStr(json, "email");
    return owner;
}

boost::json::object TeamOwner::toJson() const
{
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"prenoms", json::toJsonValue(prenoms)},
        {"avatar", json::toJsonValue(avatar)},
        {"email", json::toJsonValue(email)},
    };
}

QString TeamOwner::fullName() const
{
    // Family name first, the reverse of TeamMember::fullName, so the two aren't interchangeable in
    // display or sorting.
    return joinNames(nom, prenoms);
}

} // namespace kelza
