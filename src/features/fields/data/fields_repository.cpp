#include "features/fields/data/fields_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/failure_conversion.h"
#include "platform/async/on_worker.h"
#include "platform/http/multipart_form.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/real_text.h"

#include <utility>

namespace kelza {

namespace {

// "nom_terrain", then "lieu", "latitude" and "longitude" when given.
boost::json::object payloadOf(const FieldValues &values)
{
    boost::json::object payload{{"nom_terrain", json::toJsonString(values.nomTerrain)}};
    if (values.lieu)
        payload["lieu"] = json::toJsonString(*values.lieu);
    if (values.latitude)
        payload["latitude"] = *values.latitude;
    if (values.longitude)
        payload["longitude"] = *values.longitude;
    return payload;
}

// The edited values over `record`, absent ones as null.
void applyValues(boost::json::object &record, const FieldValues &values)
{
    record["nom_terrain"] = json::toJsonString(values.nomTerrain);
    record["lieu"] = json::toJsonValue(values.lieu);
    record["latitude"] = json::toJsonValue(values.latitude);
    record["longitude"] = json::toJsonValue(values.longitude);
}

} // namespace

FieldsRepository::FieldsRepository(AppDatabase &db, ApiClient &api, const Clock *clock)
    : LocalFirstRepository(
          db, api, entityTypeName, &Field::fromJson, [](const Field &field) { return field.toJson(); },
          [](const Field &field) { return QString::number(field.id); }, clock)
{ }

QCoro::Task<Field> FieldsRepository::create(FieldValues values)
{
    auto buildLocal = [this, values] {
        boost::json::object local{{"id", localRecordId()}, {"id_utilisateur", 0}};
        applyValues(local, values);
        local["photo"] = nullptr;
        local["statut"] = 1;
        return local;
    };
    auto creating = mutate(QStringLiteral("/fields"), "POST", QStringLiteral("create"), buildLocal, std::nullopt,
                           payloadOf(values));
    co_return *(co_await creating);
}

QCoro::Task<Field> FieldsRepository::update(qint64 id, FieldValues values)
{
    const QString key = QString::number(id);
    // The local copy keeps what the cache knows of the field (owner, photo …) and takes
    // the edited values.
    auto finding = db().findOne(entityType(), key);
    const std::optional<CachedEntity> cached = co_await finding;
    boost::json::object local{{"id", id}, {"id_utilisateur", 0}, {"photo", nullptr}, {"statut", 1}};
    if (cached)
        local = recordOf(*cached);
    applyValues(local, values);

    auto updating = mutate(
        ApiConstants::fieldById(id), "PUT", QStringLiteral("update"), [local] { return local; }, key,
        payloadOf(values));
    co_return *(co_await updating);
}

QCoro::Task<Field> FieldsRepository::fetchDetail(qint64 id)
{
    auto fetching = fetchAndCache(ApiConstants::fieldById(id));
    co_return co_await fetching;
}

QCoro::Task<Field> FieldsRepository::uploadPhoto(qint64 id, QString filePath)
{
    http::MultipartForm form;
    form.addFile(QStringLiteral("photo"), filePath);
    auto uploading =
        transportErrorsAsFailures(api().uploadFile<boost::json::value>(ApiConstants::fieldPhoto(id), form));
    const ApiResponse<boost::json::value> answer = co_await uploading;
    const boost::json::object body = json::objectValue(answer.data.value_or(boost::json::value()));
    const Field field = Field::fromJson(body);
    auto writing = db().upsertEntity(entityType(), QString::number(field.id), json::serializeJson(body), now());
    co_await writing;
    co_return field;
}

QCoro::Task<QList<Field>> FieldsRepository::nearby(double latitude, double longitude, double radiusKm)
{
    const http::QueryParameters query{{QStringLiteral("lat"), shortestRealText(latitude)},
                                      {QStringLiteral("lng"), shortestRealText(longitude)},
                                      {QStringLiteral("radius_km"), shortestRealText(radiusKm)}};
    auto fetching = api().get<boost::json::value>(QStringLiteral("/fields/nearby"), query);
    ApiResponse<boost::json::value> answer = co_await fetching;
    auto converting = onWorker([answer = std::move(answer)] {
        const boost::json::value body = answer.data.value_or(boost::json::value());
        const boost::json::array *items = body.if_array();
        if (const boost::json::object *page = body.if_object()) {
            const boost::json::value *data = page->if_contains("data");
            items = data ? data->if_array() : nullptr;
        }
        if (!items)
            return QList<Field>();
        return json::readRecordList(*items, "data", &Field::fromJson);
    });
    co_return co_await converting;
}

QCoro::Task<std::optional<Field>> FieldsRepository::defaultField()
{
    auto fetching = api().get<boost::json::value>(QStringLiteral("/fields/default"));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    if (!answer.data || answer.data->is_null())
        co_return std::nullopt;
    co_return Field::fromJson(unwrap(json::objectValue(*answer.data)));
}

SyncableResource FieldsRepository::syncResource()
{
    SyncableResource resource;
    resource.entityType = entityTypeName;
    resource.endpoint = QStringLiteral("/fields");
    resource.label = QStringLiteral("Terrains");
    resource.idKey = QStringLiteral("id");
    resource.updatedAtKey = QStringLiteral("updated_at");
    resource.parsePage = &SyncableResource::laravelPage;
    return resource;
}

} // namespace kelza
