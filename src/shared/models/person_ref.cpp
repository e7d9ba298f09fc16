/*
 * Converts a person between JSON and PersonRef and builds the display name; what toJson writes,
 * fromJson can read back.
 */
#include "shared/models/person_ref.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/person_name.h"

#include <boost/json/object.hpp>

namespace kelza {

PersonRef PersonRef::fromJson(const boost::json::object &json)
{
    PersonRef person;
    person.id = json::readInt(json, "id");
    person.nom = json::readOptionalString(json, "nom");
    person.prenoms = json::readOptionalString(json, "prenoms");
    person.avatar = json::readOptionalString(json, "avatar");
    return person;
}

boost::json::object PersonRef::toJson() const
{
    // The three text keys are written even when the field is absent.
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"prenoms", json::toJsonValue(prenoms)},
        {"avatar", json::toJsonValue(avatar)},
    };
}

QString PersonRef::fullName() const
{
    // The argument order sets the name order; PlayerUser::fullName passes them the other way
    // round.
    return joinNames(prenoms, nom);
}

} // namespace kelza
