/*
 * Exchanges activities, tasks, reports and attendance with the server and keeps the local copies
 * of activities. The public operations prepare path, query or body and wrap the coroutine that
 * does the work in transportErrorsAsFailures, so the error conversion surrounds the whole
 * exchange. List reads fetch JSON and turn it into models on a worker; the search stores the raw
 * items before that. Create, update and delete go through the inherited mutate, the first two with
 * a callback that builds the local record, whereas tasks, joining and attendance are plain
 * requests.
 */
#include "features/activities/data/activities_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/failure_conversion.h"
#include "platform/async/on_worker.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"

#include <utility>

namespace kelza {

namespace {

// The list of a page answer ("data" when it is a list); none for an answer without body
// or one that is no object.
QList<boost::json::object> pageItems(const std::optional<boost::json::value> &body)
{
    const boost::json::object *page = body ? body->if_object() : nullptr;
    return page ? SyncableResource::laravelPage(*page) : QList<boost::json::object>();
}

// The cache key of a listed item: the text form of its "id".
QString itemKey(const boost::json::object &item)
{
    const boost::json::value *id = item.if_contains("id");
    if (!id)
        return QStringLiteral("null");
    // A text id is taken without JSON quotes; serializing it would put the quotes into the key,
    // and the text "42" would no longer match the number 42.
    if (const boost::json::string *text = id->if_string())
        return json::toQString(*text);
    // A number becomes its JSON text: id 42 gives "42", the same key QString::number gives in
    // update and deleteActivity.
    return QString::fromUtf8(json::serializeJson(*id));
}

// Reads the items in order with the model's reader. A reader that throws ends the loop, so the
// caller gets the exception and not a partial list.
template<typename Model>
QList<Model> readAll(const QList<boost::json::object> &items, Model (*reader)(const boost::json::object &))
{
    QList<Model> models;
    models.reserve(items.size());
    for (const boost::json::object &item : items)
        models.append(reader(item));
    return models;
}

// The first four texts are sent even when empty; lieu, categorie, genre and the team are left out
// when they hold nothing. With lieu "" and team 7 the body has titre, contenu, date, heure and
// id_equipe.
boost::json::object createPayload(const NewActivity &values)
{
    boost::json::object payload{{"titre", json::toJsonString(values.titre)},
                                {"contenu", json::toJsonString(values.contenu)},
                                {"date", json::toJsonString(values.date)},
                                {"heure", json::toJsonString(values.heure)}};
    if (!values.lieu.isEmpty())
        payload["lieu"] = json::toJsonString(values.lieu);
    if (values.categorie && !values.categorie->isEmpty())
        payload["categorie"] = json::toJsonString(*values.categorie);
    if (values.genre && !values.genre->isEmpty())
        payload["genre"] = json::toJsonString(*values.genre);
    if (values.teamId)
        payload["id_equipe"] = *values.teamId;
    return payload;
}

// The given values only, in the order of the form.
boost::json::object updatePayload(const ActivityChanges &changes)
{
    boost::json::object payload;
    // Pointers to the optionals let one loop test all seven texts without copying them; they point
    // into `changes`, which outlives the loop.
    const std::pair<const char *, const std::optional<QString> *> texts[] = {
        {"titre", &changes.titre}, {"contenu", &changes.contenu}, {"date", &changes.date},
        {"heure", &changes.heure}, {"lieu", &changes.lieu},       {"categorie", &changes.categorie},
        {"genre", &changes.genre},
    };
    for (const auto &[key, value] : texts) {
        // The test is for presence, not content: an empty text is sent as "", so an emptied field
        // reaches the server. createPayload drops an empty lieu, categorie or genre instead.
        if (*value)
            payload[key] = json::toJsonString(**value);
    }
    if (changes.statut)
        payload["statut"] = *changes.statut;
    return payload;
}

} // namespace

// Hands the base class the functions to read, write and key an activity. The key, the id as
// decimal text, has to agree with itemKey and with the keys in sendUpdate and deleteActivity, or
// one activity would end up under two keys.
ActivitiesRepository::ActivitiesRepository(AppDatabase &db, ApiClient &api, const Clock *clock)
    : LocalFirstRepository(
          db, api, entityTypeName, &Activity::fromJson, [](const Activity &activity) { return activity.toJson(); },
          [](const Activity &activity) { return QString::number(activity.id); }, clock)
{ }

// With team 7 and status 1 the query is equipe_id=7, statut=1, past=1; with neither, only past=1
// remains. Status 0 is a given value and is sent.
QCoro::Task<QList<Activity>> ActivitiesRepository::search(std::optional<qint64> statut, std::optional<qint64> teamId)
{
    http::QueryParameters query;
    if (teamId)
        query.append({QStringLiteral("equipe_id"), QString::number(*teamId)});
    if (statut)
        query.append({QStringLiteral("statut"), QString::number(*statut)});
    query.append({QStringLiteral("past"), QStringLiteral("1")});
    return transportErrorsAsFailures(fetchSearch(std::move(query)));
}

// Takes the query by value, so the coroutine frame owns it after search has returned.
QCoro::Task<QList<Activity>> ActivitiesRepository::fetchSearch(http::QueryParameters query)
{
    auto fetching = api().get<boost::json::value>(QStringLiteral("/activities"), std::move(query));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    const QList<boost::json::object> items = pageItems(answer.data);
    // An empty page writes nothing, and no row is removed here: activities missing from the answer
    // keep their cached rows.
    if (!items.isEmpty()) {
        // Every item as received, before any is read: a refused item leaves the rows written.
        DatabaseBatch batch;
        // Taken once, so all rows of one answer carry the same time.
        const QDateTime stamp = now();
        for (const boost::json::object &item : items)
            batch.insertOrUpdate(
                CachedEntityValues::insert(entityType(), itemKey(item), json::serializeJson(item), stamp));
        auto writing = db().write(std::move(batch));
        co_await writing;
    }
    // The lambda holds its own copy of the list, which is cheap because QList shares its data, so
    // the worker does not depend on the coroutine's local.
    auto converting = onWorker([items] { return readAll(items, &Activity::fromJson); });
    co_return co_await converting;
}

QCoro::Task<QList<Activity>> ActivitiesRepository::myActivities()
{
    return transportErrorsAsFailures(fetchMine());
}

QCoro::Task<QList<Activity>> ActivitiesRepository::fetchMine()
{
    auto fetching = api().get<boost::json::value>(QStringLiteral("/activities/my"));
    ApiResponse<boost::json::value> answer = co_await fetching;
    // The answer is moved into the lambda, so the worker owns the JSON, and finding the page's
    // items happens there as well as reading them.
    auto converting =
        onWorker([answer = std::move(answer)] { return readAll(pageItems(answer.data), &Activity::fromJson); });
    co_return co_await converting;
}

// The inherited fetchAndCache does the request and stores the row; only the path and the error
// conversion are added here.
QCoro::Task<Activity> ActivitiesRepository::fetchDetail(qint64 id)
{
    return transportErrorsAsFailures(fetchAndCache(ApiConstants::activityById(id)));
}

QCoro::Task<QList<ActivityTask>> ActivitiesRepository::tasks(qint64 activityId)
{
    return transportErrorsAsFailures(fetchTasks(activityId));
}

QCoro::Task<QList<ActivityTask>> ActivitiesRepository::fetchTasks(qint64 activityId)
{
    auto fetching = api().get<boost::json::value>(ApiConstants::activityTasks(activityId));
    ApiResponse<boost::json::value> answer = co_await fetching;
    auto converting =
        onWorker([answer = std::move(answer)] { return readAll(pageItems(answer.data), &ActivityTask::fromJson); });
    co_return co_await converting;
}

QCoro::Task<QList<ActivityReport>> ActivitiesRepository::reports(qint64 activityId)
{
    return transportErrorsAsFailures(fetchReports(activityId));
}

QCoro::Task<QList<ActivityReport>> ActivitiesRepository::fetchReports(qint64 activityId)
{
    auto fetching = api().get<boost::json::value>(ApiConstants::activityById(activityId) + QStringLiteral("/reports"));
    ApiResponse<boost::json::value> answer = co_await fetching;
    // No body or a JSON null counts as no reports. Any other answer is read as a bare array,
    // unlike activities and tasks, which come as a page with their items under "data".
    if (!answer.data || answer.data->is_null())
        co_return QList<ActivityReport>();
    auto converting = onWorker([reports = std::move(*answer.data)] {
        return json::readRecordList(json::arrayValue(reports), "reports", &ActivityReport::fromJson);
    });
    co_return co_await converting;
}

QCoro::Task<Activity> ActivitiesRepository::create(NewActivity values)
{
    return transportErrorsAsFailures(sendCreate(std::move(values)));
}

QCoro::Task<Activity> ActivitiesRepository::sendCreate(NewActivity values)
{
    // Builds the record used when the server cannot be reached. It must satisfy
    // Activity::fromJson, which requires id, id_utilisateur and titre, so 0 fills the organiser's
    // id.
    auto buildLocal = [this, values] {
        return boost::json::object{{"id", localRecordId()},
                                   {"id_utilisateur", 0},
                                   {"id_equipe", json::toJsonValue(values.teamId)},
                                   {"titre", json::toJsonString(values.titre)},
                                   {"contenu", json::toJsonString(values.contenu)},
                                   {"date", json::toJsonString(values.date)},
                                   {"heure", json::toJsonString(values.heure)},
                                   {"statut", 1}};
    };
    // No cache key is passed, because a new activity has no server id yet; sendUpdate passes one
    // in the same place.
    auto creating = mutate(QStringLiteral("/activities"), "POST", QStringLiteral("create"), buildLocal, std::nullopt,
                           createPayload(values));
    // The dereference relies on mutate giving an activity. This buildLocal returns a record in
    // every case, unlike the one in sendUpdate; one that could return none would break this line.
    co_return *(co_await creating);
}

QCoro::Task<std::optional<Activity>> ActivitiesRepository::update(qint64 id, ActivityChanges changes)
{
    return transportErrorsAsFailures(sendUpdate(id, std::move(changes)));
}

QCoro::Task<std::optional<Activity>> ActivitiesRepository::sendUpdate(qint64 id, ActivityChanges changes)
{
    const QString key = QString::number(id);
    // Without a title (a status change) the local copy is the cached activity with the
    // sent values over it, which keeps what the reader needs.
    std::optional<CachedEntity> cached;
    // With a title the local record is built from the sent values alone, so the lookup is skipped.
    if (!changes.titre) {
        // The row is fetched before mutate is called, because buildLocal is an ordinary function
        // and cannot await the database.
        auto finding = db().findOne(entityType(), key);
        cached = co_await finding;
    }
    auto buildLocal = [id, changes, cached]() -> std::optional<boost::json::object> {
        // The title decides the case, as the reader refuses a record without one. Here contenu,
        // date and heure become null when not given, and a statut not given becomes 0.
        if (changes.titre) {
            return boost::json::object{{"id", id},
                                       {"id_utilisateur", 0},
                                       {"titre", json::toJsonString(*changes.titre)},
                                       {"contenu", json::toJsonValue(changes.contenu)},
                                       {"date", json::toJsonValue(changes.date)},
                                       {"heure", json::toJsonValue(changes.heure)},
                                       {"statut", changes.statut.value_or(0)}};
        }
        if (!cached)
            return std::nullopt;
        boost::json::object record = recordOf(*cached);
        // Only the sent keys are replaced. A cached activity titled "Match" with statut 0, changed
        // to statut 2, keeps its title and all other keys and gets statut 2.
        for (const auto &[name, value] : updatePayload(changes))
            record[name] = value;
        return record;
    };
    auto updating = mutate(ApiConstants::activityById(id), "PUT", QStringLiteral("update"), buildLocal, key,
                           updatePayload(changes));
    co_return co_await updating;
}

// A coroutine itself, unlike the other public operations, because mutate yields an optional
// activity that has to be dropped to give a plain Task<>.
QCoro::Task<> ActivitiesRepository::deleteActivity(qint64 id)
{
    // The empty braces stand for no local record, since a deletion leaves none to build, and the
    // last argument for no body.
    auto deleting = transportErrorsAsFailures(mutate(ApiConstants::activityById(id), "DELETE", QStringLiteral("delete"),
                                                     {}, QString::number(id), std::nullopt));
    co_await deleting;
}

QCoro::Task<std::optional<ActivityTask>> ActivitiesRepository::createTask(qint64 activityId, qint64 userId,
                                                                          QString tache, std::optional<qint64> teamId)
{
    boost::json::object body{{"id_utilisateur", userId}, {"tache", json::toJsonString(tache)}};
    if (teamId)
        body["id_equipe"] = *teamId;
    return transportErrorsAsFailures(sendTask(ApiConstants::activityTasks(activityId), "POST", std::move(body)));
}

QCoro::Task<std::optional<ActivityTask>> ActivitiesRepository::setTaskStatus(qint64 taskId, qint64 statut)
{
    return transportErrorsAsFailures(
        sendTask(ApiConstants::taskStatus(taskId), "PUT", boost::json::object{{"statut", statut}}));
}

// Shared by createTask and setTaskStatus, which differ only in path, method and body. The
// parameters are by value because the request outlives the calling function.
QCoro::Task<std::optional<ActivityTask>> ActivitiesRepository::sendTask(QString path, QByteArray method,
                                                                        boost::json::object body)
{
    auto sending = api().request<boost::json::value>(path, boost::json::value(std::move(body)), method);
    const ApiResponse<boost::json::value> answer = co_await sending;
    // Such an answer is a success without a task, so it gives none and does not reach the reader,
    // which needs an object.
    if (!answer.data || answer.data->is_null())
        co_return std::nullopt;
    co_return ActivityTask::fromJson(unwrap(json::objectValue(*answer.data)));
}

QCoro::Task<> ActivitiesRepository::join(qint64 activityId)
{
    return transportErrorsAsFailures(sendWithoutAnswer(ApiConstants::activityJoin(activityId), "POST"));
}

// Uses the same path as join; only the method, DELETE in place of POST, tells the two apart.
QCoro::Task<> ActivitiesRepository::leave(qint64 activityId)
{
    return transportErrorsAsFailures(sendWithoutAnswer(ApiConstants::activityJoin(activityId), "DELETE"));
}

// The request is awaited so that its errors reach the caller, but the body of the answer is not
// looked at.
QCoro::Task<> ActivitiesRepository::sendWithoutAnswer(QString path, QByteArray method)
{
    auto sending = api().request<boost::json::value>(path, std::nullopt, method);
    co_await sending;
}

QCoro::Task<bool> ActivitiesRepository::setAttendance(qint64 activityId, bool present, std::optional<qint64> userId)
{
    return transportErrorsAsFailures(sendAttendance(activityId, present, userId));
}

QCoro::Task<bool> ActivitiesRepository::sendAttendance(qint64 activityId, bool present, std::optional<qint64> userId)
{
    boost::json::object body{{"present", present}};
    if (userId)
        body["id_utilisateur"] = *userId;
    auto sending = api().put<boost::json::value>(ApiConstants::activityAttendance(activityId), std::move(body));
    const ApiResponse<boost::json::value> answer = co_await sending;
    // An answer without body and one that is no object both give null here, and the requested
    // value is then taken as stored.
    const boost::json::object *stored = answer.data ? answer.data->if_object() : nullptr;
    if (!stored)
        co_return present;
    // The server's word wins: asked for true and answered "present": false, the result is false.
    // The requested value is used only when the key holds none.
    co_return json::readOptionalBool(*stored, "present").value_or(present);
}

// Static, so the sync declaration needs no repository. It uses the same entityTypeName as the
// constructor and the search, which puts pulled and searched activities under one type.
SyncableResource ActivitiesRepository::syncResource()
{
    // Ids under "id", change times under "updated_at", pages read as Laravel pages.
    SyncableResource resource{entityTypeName, QStringLiteral("/activities")};
    resource.label = QStringLiteral("Activités");
    return resource;
}

} // namespace kelza
