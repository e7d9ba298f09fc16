#include "fields_api.h"

#include "json_fields.h"
#include "upload_parts.h"
#include "users.h"

#include <QJsonArray>
#include <QtMath>

#include <algorithm>
#include <optional>

namespace kelza::devserver {

namespace {

HttpResponse fieldNotFound()
{
    return HttpResponse::message(404, QStringLiteral("Terrain introuvable."));
}

// A coordinate key of the form and its bound (90 for the latitude, 180 for the longitude).
struct Coordinate
{
    QString key;
    double bound;
    QString label;
};

const QList<Coordinate> coordinates = {
    {QStringLiteral("latitude"), 90, QStringLiteral("La latitude")},
    {QStringLiteral("longitude"), 180, QStringLiteral("La longitude")},
};

// Writes the form's values present in `body` into `field`: the name trimmed and required,
// the place trimmed (empty as null), each coordinate a number within its bound or null.
// The refusal when a value is wrong.
std::optional<HttpResponse> applyFieldValues(const QJsonObject &body, QJsonObject &field)
{
    if (body.contains(QStringLiteral("nom_terrain"))) {
        const QString name = body.value(QStringLiteral("nom_terrain")).toString().trimmed();
        if (name.isEmpty())
            return HttpResponse::validation(QStringLiteral("nom_terrain"),
                                            QStringLiteral("Le nom du terrain est requis."));
        field.insert(QStringLiteral("nom_terrain"), name);
    }
    if (body.contains(QStringLiteral("lieu"))) {
        const QJsonValue place = body.value(QStringLiteral("lieu"));
        if (!place.isNull() && !place.isString())
            return HttpResponse::validation(QStringLiteral("lieu"), QStringLiteral("Le lieu doit être un texte."));
        const QString text = place.toString().trimmed();
        field.insert(QStringLiteral("lieu"), text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text));
    }
    for (const Coordinate &coordinate : coordinates) {
        if (!body.contains(coordinate.key))
            continue;
        const QJsonValue value = body.value(coordinate.key);
        if (!value.isNull() && (!value.isDouble() || qAbs(value.toDouble()) > coordinate.bound))
            return HttpResponse::validation(
                coordinate.key,
                coordinate.label + QStringLiteral(" doit être un nombre entre -%1 et %1.").arg(int(coordinate.bound)));
        field.insert(coordinate.key, value);
    }
    return std::nullopt;
}

// The great-circle distance between two points, in kilometres.
double distanceKm(double lat1, double lng1, double lat2, double lng2)
{
    const double dLat = qDegreesToRadians(lat2 - lat1);
    const double dLng = qDegreesToRadians(lng2 - lng1);
    const double a = qSin(dLat / 2) * qSin(dLat / 2) +
        qCos(qDegreesToRadians(lat1)) * qCos(qDegreesToRadians(lat2)) * qSin(dLng / 2) * qSin(dLng / 2);
    return 2 * FieldsApi::earthRadiusKm * qAtan2(qSqrt(a), qSqrt(1 - a));
}

std::optional<double> queryNumber(const QUrlQuery &query, const char *key)
{
    bool ok = false;
    const double number = query.queryItemValue(QLatin1String(key)).trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(number))
        return std::nullopt;
    return number;
}

} // namespace

RouteHandler FieldsApi::editing(HttpResponse (FieldsApi::*handler)(const ApiCall &, QJsonObject))
{
    return [this, handler](const ApiCall &call) {
        const auto field = m_context.store.find(table, call.ids.first());
        if (!field)
            return fieldNotFound();
        if (intOf(*field, QStringLiteral("id_utilisateur")) != call.userId() && !users::isAdmin(call.user))
            return HttpResponse::message(403, QStringLiteral("Seul le propriétaire du terrain peut le modifier."));
        return (this->*handler)(call, *field);
    };
}

void FieldsApi::registerRoutes(Router &router)
{
    router.add("POST", QStringLiteral("/fields"), Access::SignedIn,
               [this](const ApiCall &call) { return create(call); });
    router.add("GET", QStringLiteral("/fields/nearby"), Access::SignedIn,
               [this](const ApiCall &call) { return nearby(call); });
    router.add("GET", QStringLiteral("/fields/default"), Access::SignedIn,
               [this](const ApiCall &) { return defaultField(); });
    router.add("GET", QStringLiteral("/fields/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return detail(call); });
    router.add("PUT", QStringLiteral("/fields/{id}"), Access::SignedIn, editing(&FieldsApi::update));
    router.add("POST", QStringLiteral("/fields/{id}/photo"), Access::SignedIn, editing(&FieldsApi::uploadPhoto));
}

HttpResponse FieldsApi::detail(const ApiCall &call) const
{
    const auto field = m_context.store.find(table, call.ids.first());
    if (!field)
        return fieldNotFound();
    return HttpResponse::json(200, *field);
}

HttpResponse FieldsApi::create(const ApiCall &call)
{
    if (!users::isManager(call.user))
        return HttpResponse::message(403, QStringLiteral("Seuls les gestionnaires peuvent ajouter un terrain."));
    const QJsonObject body = call.body();
    if (!body.contains(QStringLiteral("nom_terrain")))
        return HttpResponse::validation(QStringLiteral("nom_terrain"), QStringLiteral("Le nom du terrain est requis."));
    QJsonObject field{{QStringLiteral("id_utilisateur"), call.userId()},
                      {QStringLiteral("lieu"), QJsonValue::Null},
                      {QStringLiteral("latitude"), QJsonValue::Null},
                      {QStringLiteral("longitude"), QJsonValue::Null}};
    if (auto refusal = applyFieldValues(body, field))
        return *refusal;
    // The owner as the field records carry it: no avatar.
    QJsonObject owner = users::personRef(call.user);
    owner.remove(QStringLiteral("avatar"));
    const QString now = m_context.nowText();
    field.insert(QStringLiteral("photo"), QJsonValue::Null);
    field.insert(QStringLiteral("statut"), 1);
    field.insert(QStringLiteral("owner"), owner);
    field.insert(QStringLiteral("created_at"), now);
    field.insert(QStringLiteral("updated_at"), now);
    return HttpResponse::json(201, m_context.store.insert(table, field));
}

HttpResponse FieldsApi::update(const ApiCall &call, QJsonObject field)
{
    if (auto refusal = applyFieldValues(call.body(), field))
        return *refusal;
    field.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, field);
    return HttpResponse::json(200, field);
}

HttpResponse FieldsApi::uploadPhoto(const ApiCall &call, QJsonObject field)
{
    if (m_mediaRoot.isEmpty())
        return HttpResponse::message(503, QStringLiteral("Le stockage des fichiers n'est pas disponible."));
    const std::optional<QByteArray> photo = filePart(call.request, "photo");
    if (!photo || photo->isEmpty())
        return HttpResponse::validation(QStringLiteral("photo"), QStringLiteral("La photo du terrain est requise."));
    if (photo->size() > maxPhotoBytes)
        return HttpResponse::validation(QStringLiteral("photo"), QStringLiteral("La photo ne doit pas dépasser 5 Mo."));
    const QString extension = imageExtension(*photo);
    if (extension.isEmpty())
        return HttpResponse::validation(QStringLiteral("photo"),
                                        QStringLiteral("La photo doit être une image PNG, JPEG, GIF ou WebP."));

    // The stored name comes from the field id, the time and the detected type only.
    const QString relativePath = QStringLiteral("fields/terrain_%1_%2.%3")
                                     .arg(recordId(field))
                                     .arg(m_context.now().toMSecsSinceEpoch())
                                     .arg(extension);
    if (!storeMediaFile(m_mediaRoot, relativePath, *photo))
        return HttpResponse::message(500, QStringLiteral("La photo n'a pas pu être enregistrée."));
    field.insert(QStringLiteral("photo"), relativePath);
    field.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, field);
    return HttpResponse::json(200, field);
}

HttpResponse FieldsApi::nearby(const ApiCall &call) const
{
    const QUrlQuery &query = call.request.query;
    const std::optional<double> latitude = queryNumber(query, "lat");
    const std::optional<double> longitude = queryNumber(query, "lng");
    if (!latitude || !longitude)
        return HttpResponse::validation(QStringLiteral("lat"), QStringLiteral("Les coordonnées sont invalides."));
    const std::optional<double> asked = queryNumber(query, "radius_km");
    const double radius = asked && *asked > 0 ? *asked : 10.0;

    QList<std::pair<double, QJsonObject>> found;
    for (QJsonObject field : m_context.store.all(table)) {
        const QJsonValue lat = field.value(QStringLiteral("latitude"));
        const QJsonValue lng = field.value(QStringLiteral("longitude"));
        if (!lat.isDouble() || !lng.isDouble())
            continue;
        const double distance = distanceKm(*latitude, *longitude, lat.toDouble(), lng.toDouble());
        if (distance > radius)
            continue;
        field.insert(QStringLiteral("distance_km"), qRound(distance * 100) / 100.0);
        found.append({distance, field});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QJsonArray items;
    for (const auto &[distance, field] : found)
        items.append(field);
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("data"), items}});
}

HttpResponse FieldsApi::defaultField() const
{
    for (const QJsonObject &field : m_context.store.all(table)) {
        if (field.value(defaultKey).toBool())
            return HttpResponse::json(200, QJsonObject{{QStringLiteral("field"), field}});
    }
    // No default field: an answer without body.
    HttpResponse none;
    none.status = 204;
    return none;
}

} // namespace kelza::devserver
