#include "activities_api.h"

#include "json_fields.h"
#include "page_text.h"
#include "store_tables.h"
#include "users.h"

#include <QDate>
#include <QJsonArray>
#include <QTime>

#include <optional>

namespace kelza::devserver {

namespace {

HttpResponse activityNotFound()
{
    return HttpResponse::message(404, QStringLiteral("Activité introuvable."));
}

HttpResponse refused(const QString &text)
{
    return HttpResponse::message(403, text);
}

HttpResponse unprocessable(const QString &text)
{
    return HttpResponse::message(422, text);
}

qint64 organiserOf(const QJsonObject &activity)
{
    return intOf(activity, QStringLiteral("id_utilisateur"));
}

int statusOf(const QJsonObject &record)
{
    return record.value(QStringLiteral("statut")).toInt();
}

bool isClosed(const QJsonObject &activity)
{
    return statusOf(activity) == 2 || statusOf(activity) == 3;
}

// The index of the user among the participants, -1 when absent.
qsizetype participantIndex(const QJsonArray &participants, qint64 userId)
{
    for (qsizetype i = 0; i < participants.size(); ++i) {
        if (intOf(participants.at(i).toObject(), QStringLiteral("id")) == userId)
            return i;
    }
    return -1;
}

QJsonArray participantsOf(const QJsonObject &activity)
{
    return activity.value(QStringLiteral("participants")).toArray();
}

// Whether the status may follow the current one: to come to in progress or cancelled, in
// progress to finished; the same status again changes nothing.
bool isAllowedStep(int from, int to)
{
    return from == to || (from == 0 && (to == 1 || to == 2)) || (from == 1 && to == 3);
}

bool isDayText(const QString &text)
{
    return text.size() == 10 && QDate::fromString(text, Qt::ISODate).isValid();
}

bool isTimeText(const QString &text)
{
    return QTime::fromString(text, QStringLiteral("HH:mm")).isValid() ||
        QTime::fromString(text, QStringLiteral("HH:mm:ss")).isValid();
}

// The form's values present in `body` written into `activity`: the title trimmed and
// required, the date and time readable, the place, category and gender trimmed (empty as
// null). The refusal when a value is wrong.
std::optional<HttpResponse> applyActivityValues(const QJsonObject &body, QJsonObject &activity)
{
    auto text = [&body](const QString &key) { return body.value(key).toString().trimmed(); };
    if (body.contains(QStringLiteral("titre"))) {
        if (text(QStringLiteral("titre")).isEmpty())
            return HttpResponse::validation(QStringLiteral("titre"), QStringLiteral("Le titre est requis."));
        activity.insert(QStringLiteral("titre"), text(QStringLiteral("titre")));
    }
    if (body.contains(QStringLiteral("contenu")))
        activity.insert(QStringLiteral("contenu"), body.value(QStringLiteral("contenu")).toString());
    if (body.contains(QStringLiteral("date"))) {
        if (!isDayText(text(QStringLiteral("date"))))
            return HttpResponse::validation(QStringLiteral("date"), QStringLiteral("La date est invalide."));
        activity.insert(QStringLiteral("date"), text(QStringLiteral("date")));
    }
    if (body.contains(QStringLiteral("heure"))) {
        if (!isTimeText(text(QStringLiteral("heure"))))
            return HttpResponse::validation(QStringLiteral("heure"), QStringLiteral("L'heure est invalide."));
        activity.insert(QStringLiteral("heure"), text(QStringLiteral("heure")));
    }
    for (const QString key : {QStringLiteral("lieu"), QStringLiteral("categorie"), QStringLiteral("genre")}) {
        if (!body.contains(key))
            continue;
        activity.insert(key, text(key).isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text(key)));
    }
    return std::nullopt;
}

// A task as the client reads it, with the person it is assigned to.
QJsonObject taskView(const RecordStore &store, QJsonObject task)
{
    const auto assignee = store.find(users::table, intOf(task, QStringLiteral("id_utilisateur")));
    task.insert(QStringLiteral("owner"), assignee ? QJsonValue(users::personRef(*assignee)) : QJsonValue());
    return task;
}

// A task status change the user may make: take one's own open task, complete it (the
// assignee or the organiser), cancel it (the organiser); a done or cancelled task stays.
std::optional<HttpResponse> refusedTaskStep(const QJsonObject &task, const QJsonObject &activity, qint64 userId, int to)
{
    const int from = statusOf(task);
    const bool organiser = organiserOf(activity) == userId;
    const bool assignee = intOf(task, QStringLiteral("id_utilisateur")) == userId;
    if (to < 0 || to > 3)
        return HttpResponse::validation(QStringLiteral("statut"), QStringLiteral("Le statut est invalide."));
    if (from == 2 || from == 3)
        return unprocessable(QStringLiteral("Cette tâche est déjà close."));
    const bool allowed = (to == 1 && assignee && from == 0) || (to == 2 && (assignee || organiser)) ||
        (to == 3 && organiser) || (to == from && (assignee || organiser));
    if (!allowed)
        return refused(QStringLiteral("Vous ne pouvez pas modifier cette tâche."));
    return std::nullopt;
}

} // namespace

QJsonObject ActivitiesApi::teamRef(const QJsonObject &team)
{
    return {{QStringLiteral("id"), team.value(QStringLiteral("id"))},
            {QStringLiteral("nom"), team.value(QStringLiteral("nom"))},
            {QStringLiteral("logo"), team.value(QStringLiteral("logo"))}};
}

std::function<bool(const QJsonObject &activity)> ActivitiesApi::listedBy(const RecordStore &, const QUrlQuery &query,
                                                                         const QJsonObject &)
{
    auto value = [&query](const char *key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
    };
    const QString team = value("equipe_id");
    const QString status = value("statut");
    const bool upcomingOnly = value("past") == QLatin1String("0");
    if (team.isEmpty() && status.isEmpty() && !upcomingOnly)
        return {};
    const QDate today = QDate::currentDate();
    return [team, status, upcomingOnly, today](const QJsonObject &activity) {
        if (!team.isEmpty() && intOf(activity, QStringLiteral("id_equipe")) != team.toLongLong())
            return false;
        if (!status.isEmpty() && statusOf(activity) != status.toInt())
            return false;
        if (upcomingOnly) {
            const QDate day = QDate::fromString(activity.value(QStringLiteral("date")).toString(), Qt::ISODate);
            if (day.isValid() && day < today)
                return false;
        }
        return true;
    };
}

RouteHandler ActivitiesApi::onActivity(Handler handler, bool organiserOnly)
{
    return [this, handler, organiserOnly](const ApiCall &call) {
        const auto activity = m_context.store.find(table, call.ids.first());
        if (!activity)
            return activityNotFound();
        if (organiserOnly && organiserOf(*activity) != call.userId())
            return refused(QStringLiteral("Seul l'organisateur peut gérer cette activité."));
        return (this->*handler)(call, *activity);
    };
}

QJsonObject ActivitiesApi::peopleNow(const QJsonObject &activity, const QJsonObject &, const RecordStore &store)
{
    QJsonObject people = users::ownerNow(store, activity);
    const auto participants = activity.constFind(QStringLiteral("participants"));
    if (participants != activity.constEnd())
        people.insert(QStringLiteral("participants"), users::currentRefs(store, participants.value().toArray()));
    return people;
}

QJsonObject ActivitiesApi::shown(const RecordStore &store, const QJsonObject &activity)
{
    return withFields(activity, peopleNow(activity, {}, store));
}

void ActivitiesApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/activities/my"), Access::SignedIn,
               [this](const ApiCall &call) { return mine(call); });
    router.add("POST", QStringLiteral("/activities"), Access::SignedIn,
               [this](const ApiCall &call) { return create(call); });
    router.add("PUT", QStringLiteral("/activities/{id}"), Access::SignedIn, onActivity(&ActivitiesApi::update, true));
    router.add("DELETE", QStringLiteral("/activities/{id}"), Access::SignedIn,
               onActivity(&ActivitiesApi::remove, true));
    router.add("GET", QStringLiteral("/activities/{id}/tasks"), Access::SignedIn,
               onActivity(&ActivitiesApi::tasks, false));
    router.add("POST", QStringLiteral("/activities/{id}/tasks"), Access::SignedIn,
               onActivity(&ActivitiesApi::createTask, true));
    router.add("PUT", QStringLiteral("/tasks/{id}/status"), Access::SignedIn,
               [this](const ApiCall &call) { return setTaskStatus(call); });
    router.add("GET", QStringLiteral("/activities/{id}/reports"), Access::SignedIn,
               onActivity(&ActivitiesApi::reports, false));
    router.add("POST", QStringLiteral("/activities/{id}/join"), Access::SignedIn,
               onActivity(&ActivitiesApi::join, false));
    router.add("DELETE", QStringLiteral("/activities/{id}/join"), Access::SignedIn,
               onActivity(&ActivitiesApi::leave, false));
    router.add("PUT", QStringLiteral("/activities/{id}/attendance"), Access::SignedIn,
               onActivity(&ActivitiesApi::attendance, false));
}

HttpResponse ActivitiesApi::saved(QJsonObject activity, int status)
{
    activity.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, activity);
    return HttpResponse::json(status, shown(m_context.store, activity));
}

HttpResponse ActivitiesApi::mine(const ApiCall &call) const
{
    QJsonArray items;
    for (const QJsonObject &activity : m_context.store.all(table)) {
        if (organiserOf(activity) == call.userId() || participantIndex(participantsOf(activity), call.userId()) >= 0)
            items.append(shown(m_context.store, activity));
    }
    HttpResponse response = HttpResponse::json(200,
                                               QJsonObject{{QStringLiteral("current_page"), 1},
                                                           {QStringLiteral("data"), items},
                                                           {QStringLiteral("last_page"), 1},
                                                           {QStringLiteral("per_page"), items.size()},
                                                           {QStringLiteral("total"), items.size()}});
    // In the order they were planned: the newest are kept when they do not all fit.
    response.oldestFirst = {QStringLiteral("data")};
    return response;
}

HttpResponse ActivitiesApi::create(const ApiCall &call)
{
    if (!users::isManager(call.user))
        return refused(QStringLiteral("Seuls les gestionnaires peuvent planifier une activité."));
    const QJsonObject body = call.body();
    for (const QString key : {QStringLiteral("titre"), QStringLiteral("date")}) {
        if (!body.contains(key))
            return HttpResponse::validation(key, QStringLiteral("Le titre et la date sont requis."));
    }
    QJsonObject activity{{QStringLiteral("id_utilisateur"), call.userId()},
                         {QStringLiteral("id_equipe"), QJsonValue::Null},
                         {QStringLiteral("contenu"), QJsonValue::Null},
                         {QStringLiteral("heure"), QJsonValue::Null},
                         {QStringLiteral("lieu"), QJsonValue::Null},
                         {QStringLiteral("categorie"), QJsonValue::Null},
                         {QStringLiteral("genre"), QJsonValue::Null},
                         {QStringLiteral("statut"), 0},
                         {QStringLiteral("owner"), users::personRef(call.user)},
                         {QStringLiteral("team"), QJsonValue::Null},
                         {QStringLiteral("participants"), QJsonArray()}};
    if (auto refusal = applyActivityValues(body, activity))
        return *refusal;
    const QJsonValue teamId = body.value(QStringLiteral("id_equipe"));
    if (!teamId.isUndefined() && !teamId.isNull()) {
        const auto team = m_context.store.find(tables::teams, teamId.toInteger());
        if (!teamId.isDouble() || !team)
            return HttpResponse::validation(QStringLiteral("id_equipe"), QStringLiteral("Équipe introuvable."));
        activity.insert(QStringLiteral("id_equipe"), recordId(*team));
        activity.insert(QStringLiteral("team"), teamRef(*team));
    }
    activity.insert(QStringLiteral("created_at"), m_context.nowText());
    return saved(m_context.store.insert(table, activity), 201);
}

HttpResponse ActivitiesApi::update(const ApiCall &call, QJsonObject activity)
{
    QJsonObject body = call.body();
    const QJsonValue status = body.take(QStringLiteral("statut"));
    // The team and the organiser are never changed here.
    body.remove(QStringLiteral("id_equipe"));
    body.remove(QStringLiteral("id_utilisateur"));
    if (!body.isEmpty() && statusOf(activity) != 0)
        return unprocessable(QStringLiteral("Seule une activité à venir peut être modifiée."));
    if (auto refusal = applyActivityValues(body, activity))
        return *refusal;
    if (!status.isUndefined()) {
        if (!status.isDouble() || !isAllowedStep(statusOf(activity), status.toInt()))
            return HttpResponse::validation(QStringLiteral("statut"),
                                            QStringLiteral("Ce changement de statut n'est pas possible."));
        activity.insert(QStringLiteral("statut"), status.toInt());
    }
    return saved(activity);
}

HttpResponse ActivitiesApi::remove(const ApiCall &, QJsonObject activity)
{
    const qint64 id = recordId(activity);
    m_context.store.remove(table, id);
    auto ofActivity = [id](const QJsonObject &record) { return intOf(record, QStringLiteral("id_activite")) == id; };
    m_context.store.removeIf(tasksTable, ofActivity);
    m_context.store.removeIf(reportsTable, ofActivity);
    return HttpResponse::message(200, QStringLiteral("Activité supprimée."));
}

HttpResponse ActivitiesApi::tasks(const ApiCall &, QJsonObject activity)
{
    QJsonArray items;
    for (const QJsonObject &task : m_context.store.all(tasksTable)) {
        if (intOf(task, QStringLiteral("id_activite")) == recordId(activity))
            items.append(taskView(m_context.store, task));
    }
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("data"), items}});
}

HttpResponse ActivitiesApi::createTask(const ApiCall &call, QJsonObject activity)
{
    const QJsonObject body = call.body();
    const qint64 assignee = intOf(body, QStringLiteral("id_utilisateur"));
    if (participantIndex(participantsOf(activity), assignee) < 0)
        return HttpResponse::validation(QStringLiteral("id_utilisateur"),
                                        QStringLiteral("La tâche doit être confiée à un participant."));
    const QString wording = body.value(QStringLiteral("tache")).toString().trimmed();
    if (wording.isEmpty())
        return HttpResponse::validation(QStringLiteral("tache"), QStringLiteral("La description est requise."));
    const QString now = m_context.nowText();
    const QJsonObject task =
        m_context.store.insert(tasksTable,
                               {{QStringLiteral("id_utilisateur"), assignee},
                                {QStringLiteral("id_activite"), recordId(activity)},
                                {QStringLiteral("id_equipe"), activity.value(QStringLiteral("id_equipe"))},
                                {QStringLiteral("tache"), wording},
                                {QStringLiteral("statut"), 0},
                                {QStringLiteral("created_at"), now},
                                {QStringLiteral("updated_at"), now}});
    return HttpResponse::json(201, taskView(m_context.store, task));
}

HttpResponse ActivitiesApi::setTaskStatus(const ApiCall &call)
{
    auto task = m_context.store.find(tasksTable, call.ids.first());
    if (!task)
        return HttpResponse::message(404, QStringLiteral("Tâche introuvable."));
    const auto activity = m_context.store.find(table, intOf(*task, QStringLiteral("id_activite")));
    if (!activity)
        return activityNotFound();
    const QJsonValue status = call.body().value(QStringLiteral("statut"));
    const int to = status.isDouble() ? status.toInt() : -1;
    if (auto refusal = refusedTaskStep(*task, *activity, call.userId(), to))
        return *refusal;
    task->insert(QStringLiteral("statut"), to);
    task->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(tasksTable, *task);
    return HttpResponse::json(200, taskView(m_context.store, *task));
}

HttpResponse ActivitiesApi::reports(const ApiCall &, QJsonObject activity)
{
    QJsonArray items;
    for (QJsonObject report : m_context.store.all(reportsTable)) {
        if (intOf(report, QStringLiteral("id_activite")) != recordId(activity))
            continue;
        const auto player = m_context.store.find(users::table, intOf(report, QStringLiteral("id_utilisateur")));
        report.insert(QStringLiteral("user"), player ? QJsonValue(users::personRef(*player)) : QJsonValue());
        items.append(report);
    }
    return HttpResponse::json(200, items);
}

HttpResponse ActivitiesApi::join(const ApiCall &call, QJsonObject activity)
{
    if (organiserOf(activity) == call.userId())
        return unprocessable(QStringLiteral("L'organisateur participe déjà à son activité."));
    if (isClosed(activity))
        return unprocessable(QStringLiteral("Cette activité est close."));
    QJsonArray participants = participantsOf(activity);
    if (participantIndex(participants, call.userId()) < 0) {
        QJsonObject participant = users::personRef(call.user);
        participant.insert(QStringLiteral("pivot"),
                           QJsonObject{{QStringLiteral("id_activite"), recordId(activity)},
                                       {QStringLiteral("id_utilisateur"), call.userId()},
                                       {QStringLiteral("statut"), 0}});
        participants.append(participant);
        activity.insert(QStringLiteral("participants"), participants);
    }
    return saved(activity);
}

HttpResponse ActivitiesApi::leave(const ApiCall &call, QJsonObject activity)
{
    QJsonArray participants = participantsOf(activity);
    const qsizetype index = participantIndex(participants, call.userId());
    if (index < 0)
        return unprocessable(QStringLiteral("Vous ne participez pas à cette activité."));
    participants.removeAt(index);
    activity.insert(QStringLiteral("participants"), participants);
    return saved(activity);
}

HttpResponse ActivitiesApi::attendance(const ApiCall &call, QJsonObject activity)
{
    const QJsonObject body = call.body();
    const QJsonValue present = body.value(QStringLiteral("present"));
    if (!present.isBool())
        return HttpResponse::validation(QStringLiteral("present"), QStringLiteral("La présence est requise."));
    const QJsonValue named = body.value(QStringLiteral("id_utilisateur"));
    const qint64 userId = named.isDouble() ? named.toInteger() : call.userId();
    if (userId != call.userId() && organiserOf(activity) != call.userId())
        return refused(QStringLiteral("Seul l'organisateur peut pointer les autres participants."));
    QJsonArray participants = participantsOf(activity);
    const qsizetype index = participantIndex(participants, userId);
    if (index < 0)
        return HttpResponse::validation(QStringLiteral("id_utilisateur"),
                                        QStringLiteral("Cette personne ne participe pas à l'activité."));
    QJsonObject participant = participants.at(index).toObject();
    QJsonObject pivot = participant.value(QStringLiteral("pivot")).toObject();
    pivot.insert(QStringLiteral("id_activite"), recordId(activity));
    pivot.insert(QStringLiteral("id_utilisateur"), userId);
    pivot.insert(QStringLiteral("statut"), present.toBool() ? 1 : 0);
    participant.insert(QStringLiteral("pivot"), pivot);
    participants.replace(index, participant);
    activity.insert(QStringLiteral("participants"), participants);
    saved(activity);
    return HttpResponse::json(
        200, QJsonObject{{QStringLiteral("present"), present.toBool()}, {QStringLiteral("id_utilisateur"), userId}});
}

} // namespace kelza::devserver
