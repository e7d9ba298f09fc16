#include "features/auth/data/models/app_user.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/person_name.h"

#include <boost/json/object.hpp>

namespace kelza {

namespace {

constexpr qint64 kManagerStatut = 3;

} // namespace

AppUser AppUser::fromJson(const boost::json::object &json)
{
    using namespace json;
    AppUser user;
    user.id = readInt(json, "id");
    user.nom = readOptionalString(json, "nom");
    user.prenoms = readOptionalString(json, "prenoms");
    user.email = readString(json, "email");
    user.telephone = readString(json, "telephone");
    user.avatar = readOptionalString(json, "avatar");
    user.genre = readOptionalString(json, "genre");
    user.profession = readOptionalString(json, "profession");
    user.adresse = readOptionalString(json, "adresse");
    user.biographie = readOptionalString(json, "biographie");
    user.dateDeNaissance = readOptionalString(json, "date_de_naissance");
    user.citation = readOptionalString(json, "citation");
    user.pays = readOptionalString(json, "pays");
    user.ville = readOptionalString(json, "ville");
    user.facebook = readOptionalString(json, "facebook");
    user.instagram = readOptionalString(json, "instagram");
    user.twitter = readOptionalString(json, "twitter");
    user.linkedin = readOptionalString(json, "linkedin");
    user.statut = readIntOr(json, "statut", 1);
    user.isBlocked = readBoolOr(json, "is_blocked", false);
    user.isAdmin = readBoolOr(json, "is_admin", false);
    return user;
}

boost::json::object AppUser::toJson() const
{
    using json::toJsonValue;
    boost::json::object out;
    out["id"] = id;
    out["nom"] = toJsonValue(nom);
    out["prenoms"] = toJsonValue(prenoms);
    out["email"] = toJsonValue(email);
    out["telephone"] = toJsonValue(telephone);
    out["avatar"] = toJsonValue(avatar);
    out["genre"] = toJsonValue(genre);
    out["profession"] = toJsonValue(profession);
    out["adresse"] = toJsonValue(adresse);
    out["biographie"] = toJsonValue(biographie);
    out["date_de_naissance"] = toJsonValue(dateDeNaissance);
    out["citation"] = toJsonValue(citation);
    out["pays"] = toJsonValue(pays);
    out["ville"] = toJsonValue(ville);
    out["facebook"] = toJsonValue(facebook);
    out["instagram"] = toJsonValue(instagram);
    out["twitter"] = toJsonValue(twitter);
    out["linkedin"] = toJsonValue(linkedin);
    out["statut"] = statut;
    out["is_blocked"] = isBlocked;
    out["is_admin"] = isAdmin;
    return out;
}

QString AppUser::fullName() const
{
    return joinNames(prenoms, nom);
}

bool AppUser::isManager() const
{
    return isAdmin || statut >= kManagerStatut;
}

QString userStatusLabel(qint64 statut)
{
    switch (statut) {
    case 0:
        return QStringLiteral("Suspendu");
    case 1:
        return QStringLiteral("Actif");
    case 2:
        return QStringLiteral("Spécial");
    case 3:
        return QStringLiteral("Gestionnaire");
    case 4:
        return QStringLiteral("Super gestionnaire");
    case 5:
        return QStringLiteral("Modérateur");
    case 6:
        return QStringLiteral("Administrateur");
    case 7:
        return QStringLiteral("Super administrateur");
    default:
        return QStringLiteral("Statut ") + QString::number(statut);
    }
}

} // namespace kelza
