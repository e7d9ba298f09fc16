/*
 * Reads a user with their memberships and derives display values from the stored fields on demand.
 * The birth date stays as text and is parsed each time an age is asked for. The main membership is
 * likewise searched for in the list, whose order decides between candidates.
 */
#include "shared/models/player_user.h"

#include "platform/json/json_reader.h"
#include "shared/models/birth_date.h"
#include "shared/utils/lenient_json.h"
#include "shared/utils/person_name.h"

#include <boost/json/object.hpp>

namespace kelza {

namespace {

// Treats an empty text like a missing one.
bool isPresent(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

PlayerUser PlayerUser::fromJson(const boost::json::object &json)
{
    PlayerUser user;
    user.id = lenient::asInt(json, "id").value_or(0);
    user.nom = lenient::asStr(json, "nom");
    user.prenoms = lenient::asStr(json, "prenoms");
    user.email = lenient::asStr(json, "email");
    user.telephone = lenient::asStr(json, "telephone");
    user.avatar = lenient::asStr(json, "avatar");
    user.dateDeNaissance = lenient::asStr(json, "date_de_naissance");
    user.genre = lenient::asStr(json, "genre");
    user.profession = lenient::asStr(json, "profession");
    user.adresse = lenient::asStr(json, "adresse");
    user.biographie = lenient::asStr(json, "biographie");
    user.citation = lenient::asStr(json, "citation");
    user.pays = lenient::asStr(json, "pays");
    user.ville = lenient::asStr(json, "ville");
    user.facebook = lenient::asStr(json, "facebook");
    user.instagram = lenient::asStr(json, "instagram");
    user.twitter = lenient::asStr(json, "twitter");
    user.linkedin = lenient::asStr(json, "linkedin");
    user.memberSince = lenient::asStr(json, "date_inscription");
    // The creation date is only read when no registration date was obtained.
    if (!user.memberSince)
        user.memberSince = lenient::asStr(json, "created_at");
    // The kind is tested first so that a null or an object leaves the list empty; only a real
    // array reaches the strict list reader.
    if (const boost::json::value *positions = json.if_contains("positions"); positions && positions->is_array())
        user.positions = json::readRecordList(positions->get_array(), "positions", PlayerPosition::fromJson);
    return user;
}

QString PlayerUser::fullName() const
{
    const QString name = joinNames(nom, prenoms);
    if (!name.isEmpty())
        return name;
    return email.value_or(QStringLiteral("Utilisateur"));
}

std::optional<int> PlayerUser::age(QDate today) const
{
    return ageFromBirthDate(dateDeNaissance, today);
}

std::optional<PlayerPosition> PlayerUser::mainPosition() const
{
    // List order breaks ties: with statuses 0, 1, 1 the second entry is returned, and with 0, 2
    // the loop finds none and the first is used.
    for (const PlayerPosition &position : positions) {
        if (position.statut == 1)
            return position;
    }
    // first() must not be called on an empty list.
    if (positions.isEmpty())
        return std::nullopt;
    return positions.first();
}

bool PlayerUser::hasSocials() const
{
    return isPresent(facebook) || isPresent(instagram) || isPresent(twitter) || isPresent(linkedin);
}

std::optional<int> ageFromBirthDate(const std::optional<QString> &dateText, QDate today)
{
    if (!isPresent(dateText))
        return std::nullopt;
    const std::optional<QDate> birth = parseBirthDate(*dateText);
    if (!birth)
        return std::nullopt;
    const int years = wholeYearsBetween(*birth, today);
    // A birth later in the same year also ends here: born 2024-12-01, on 2024-06-01 the difference
    // is 0, lowered to -1, hence no age.
    if (years < 0)
        return std::nullopt;
    return years;
}

} // namespace kelza
