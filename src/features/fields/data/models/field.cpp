#include "features/fields/data/models/field.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"
#include "shared/utils/lenient_json.h"
#include "shared/utils/maps_search.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

namespace kelza {

std::optional<double> field::toDouble(const boost::json::value *value)
{
    return lenient::asDouble(value);
}

std::optional<double> field::readTypedReal(const QString &text)
{
    QString typed = text;
    const boost::json::value value = json::toJsonString(typed.replace(QLatin1Char(','), QLatin1Char('.')));
    return lenient::asDouble(&value);
}

FieldOwnerRef FieldOwnerRef::fromJson(const boost::json::object &json)
{
    FieldOwnerRef owner;
    owner.id = json::readInt(json, "id");
    owner.nom = json::readOptionalString(json, "nom");
    owner.prenoms = json::readOptionalString(json, "prenoms");
    return owner;
}

boost::json::object FieldOwnerRef::toJson() const
{
    return {{"id", id}, {"nom", json::toJsonValue(nom)}, {"prenoms", json::toJsonValue(prenoms)}};
}

QString FieldOwnerRef::fullName() const
{
    QStringList parts;
    for (const std::optional<QString> &part : {nom, prenoms}) {
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    return parts.join(QLatin1Char(' '));
}

Field Field::fromJson(const boost::json::object &json)
{
    Field field;
    field.id = json::readInt(json, "id");
    field.idUtilisateur = json::readInt(json, "id_utilisateur");
    field.nomTerrain = json::readString(json, "nom_terrain");
    field.lieu = json::readOptionalString(json, "lieu");
    field.latitude = field::toDouble(json.if_contains("latitude"));
    field.longitude = field::toDouble(json.if_contains("longitude"));
    field.photo = json::readOptionalString(json, "photo");
    field.statut = json::readIntOr(json, "statut", 1);
    field.owner = json::readOptionalRecord(json, "owner", FieldOwnerRef::fromJson);
    field.distanceKm = field::toDouble(json.if_contains("distance_km"));
    field.updatedAt = json::readOptionalString(json, "updated_at");
    return field;
}

boost::json::object Field::toJson() const
{
    return {
        {"id", id},
        {"id_utilisateur", idUtilisateur},
        {"nom_terrain", json::toJsonValue(nomTerrain)},
        {"lieu", json::toJsonValue(lieu)},
        {"latitude", json::toJsonValue(latitude)},
        {"longitude", json::toJsonValue(longitude)},
        {"photo", json::toJsonValue(photo)},
        {"statut", statut},
        {"owner", json::recordOrNull(owner)},
        {"distance_km", json::toJsonValue(distanceKm)},
        {"updated_at", json::toJsonValue(updatedAt)},
    };
}

QUrl Field::mapsUrl() const
{
    return mapsSearchUrl(latitude, longitude, lieu, nomTerrain);
}

} // namespace kelza
