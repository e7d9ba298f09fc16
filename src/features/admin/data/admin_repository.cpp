/*
 * Talks to the administration endpoints and turns their answers into typed rows, a dashboard or a
 * single target. A table fetch builds a Query, which readPage passes through cleaned before the
 * GET and then hands to the page reader. The writes share send, which drops the answer's body.
 * Requests go through transportErrorsAsFailures, either singly or as part of a wrapped coroutine.
 * fetchTarget is the one path that may need two requests: the record, then a search in the users
 * table.
 */
#include "features/admin/data/admin_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "platform/json/json_reader.h"
#include "shared/utils/json_text_form.h"

#include <QStringList>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

namespace kelza {

namespace {

const QString usersPath = QStringLiteral("/admin/users");
constexpr qint64 teamsPerPage = 15;
constexpr qint64 fieldsPerPage = 12;
constexpr qint64 competitionsPerPage = 6;
constexpr qint64 lookupRows = 5;

// Returns an optional so that the result fits a Query value. The text is never empty, so cleaned
// keeps it: 0 is sent as "0".
std::optional<QString> number(qint64 value)
{
    return QString::number(value);
}

// The answer's body, which must be an object (an empty body is none).
const boost::json::object &answerObject(const std::optional<boost::json::value> &answer)
{
    // Static, because the function returns a reference that may point into it. Both arms of the
    // conditional are const lvalues, so nothing is copied and the result otherwise points into
    // `answer`, which must outlive its use.
    static const boost::json::value none;
    return json::objectValue(answer ? *answer : none);
}

// An answer's record: its "data" member when that is an object, else the answer itself.
const boost::json::object &unwrappedRecord(const std::optional<boost::json::value> &answer)
{
    const boost::json::object &body = answerObject(answer);
    // A "data" that is null, an array or a text does not count as a wrapper: {"data": {"id": 7}}
    // gives the inner object, {"id": 7, "data": []} the outer one.
    if (const boost::json::value *data = body.if_contains("data"); data && data->is_object())
        return data->get_object();
    return body;
}

// The text forms of the members that are present and not empty, joined by `separator`.
QString joinedTexts(const boost::json::object &record, std::initializer_list<boost::json::string_view> keys,
                    const QString &separator)
{
    QStringList parts;
    for (const boost::json::string_view key : keys) {
        // Skipping empty texts avoids a stray separator: "U17" with no gender gives "U17", not
        // "U17 · ".
        const QString text = jsonTextForm(record, key);
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(separator);
}

// True for the flag true and the number 1; false for anything else (the text "1" included).
bool isTrueOrOne(const boost::json::value *value)
{
    if (!value)
        return false;
    if (value->is_bool())
        return value->get_bool();
    return value->is_number() && value->to_number<double>() == 1.0;
}

// The path a single record is read from; statusPath gives the one its status is written to. A new
// entity needs a case in both, since falling out of the switch reaches Q_UNREACHABLE, which is
// undefined behaviour.
QString recordPath(AdminEntity entity, qint64 id)
{
    switch (entity.value()) {
    case AdminEntity::utilisateurs:
        return ApiConstants::userById(id);
    case AdminEntity::equipes:
        return ApiConstants::teamById(id);
    case AdminEntity::competitions:
        return ApiConstants::competitionById(id);
    case AdminEntity::terrains:
        return ApiConstants::fieldById(id);
    }
    Q_UNREACHABLE();
    return {};
}

QString statusPath(AdminEntity entity, qint64 id)
{
    switch (entity.value()) {
    case AdminEntity::utilisateurs:
        return ApiConstants::adminUserStatus(id);
    case AdminEntity::equipes:
        return ApiConstants::adminTeamStatus(id);
    case AdminEntity::competitions:
        return ApiConstants::adminCompetitionStatus(id);
    case AdminEntity::terrains:
        return ApiConstants::adminFieldStatus(id);
    }
    Q_UNREACHABLE();
    return {};
}

// The target of a team, competition or venue record.
AdminManageTarget recordTarget(AdminEntity entity, qint64 id, const boost::json::object &record)
{
    AdminManageTarget target;
    target.id = id;
    switch (entity.value()) {
    // readTarget fills user targets itself and does not call this function for them; here a user
    // would get nothing but the id.
    case AdminEntity::utilisateurs:
        break;
    case AdminEntity::equipes:
        target.title = jsonTextForm(record, "nom");
        target.subtitle = json::readOptionalString(record, "lieu");
        target.image = json::readOptionalString(record, "logo");
        // The fallback differs by kind: 1 for teams and venues, 0 for competitions, the same
        // values the table rows use in their fromJson.
        target.statut = json::readIntOr(record, "statut", 1);
        break;
    case AdminEntity::competitions:
        target.title = jsonTextForm(record, "nom");
        // joinedTexts returns a plain text, so this subtitle is always set: with neither member it
        // is empty, not absent.
        target.subtitle = joinedTexts(record, {"categorie", "genre"}, QStringLiteral(" · "));
        target.image = json::readOptionalString(record, "photo");
        target.statut = json::readIntOr(record, "statut", 0);
        break;
    case AdminEntity::terrains:
        target.title = jsonTextForm(record, "nom_terrain");
        target.subtitle = json::readOptionalString(record, "lieu");
        target.image = json::readOptionalString(record, "photo");
        target.statut = json::readIntOr(record, "statut", 1);
        break;
    }
    return target;
}

} // namespace

AdminRepository::AdminRepository(ApiClient &api)
    : m_api(api)
{ }

// Keeps the order of the query. With "search" empty, "genre" absent and "page" at "0", only the
// page remains.
QList<std::pair<QString, QString>> AdminRepository::cleaned(const Query &query)
{
    QList<std::pair<QString, QString>> kept;
    for (const auto &[key, value] : query) {
        if (value && !value->isEmpty())
            kept.append({key, *value});
    }
    return kept;
}

// The parameters are taken by value because the coroutine's frame must own them while it is
// suspended; references to the caller's temporaries would dangle.
template<typename Row, typename Reader>
QCoro::Task<PagedResult<Row>> AdminRepository::readPage(QString path, Query query, Reader reader)
{
    const ApiResponse<boost::json::value> answer = co_await m_api.get<boost::json::value>(path, cleaned(query));
    // The rows are read while `answer` is still alive in the frame, as answerObject only refers
    // into it.
    co_return PagedResult<Row>::fromJson(answerObject(answer.data), reader);
}

// Not a coroutine itself: it builds the parameters, then returns the wrapped task of readPage.
// Page size comes from the query, unlike the other three tables, which readTarget relies on for
// its short lookup.
QCoro::Task<PagedResult<AdminUserRow>> AdminRepository::fetchUsers(AdminUsersQuery query)
{
    Query parameters{
        {QStringLiteral("search"), query.search},     {QStringLiteral("genre"), query.genre},
        {QStringLiteral("poste"), query.poste},       {QStringLiteral("categorie"), query.categorie},
        {QStringLiteral("sort"), query.sort},         {QStringLiteral("order"), query.order},
        {QStringLiteral("page"), number(query.page)}, {QStringLiteral("per_page"), number(query.perPage)},
    };
    return transportErrorsAsFailures(readPage<AdminUserRow>(usersPath, std::move(parameters), &AdminUserRow::fromJson));
}

// An empty search is dropped by cleaned: page 2 in "asc" order without a search sends order=asc,
// page=2 and per_page=15.
QCoro::Task<PagedResult<AdminTeamRow>> AdminRepository::fetchTeams(QString search, QString order, qint64 page)
{
    Query parameters{
        {QStringLiteral("search"), search},
        {QStringLiteral("order"), order},
        {QStringLiteral("page"), number(page)},
        {QStringLiteral("per_page"), number(teamsPerPage)},
    };
    return transportErrorsAsFailures(
        readPage<AdminTeamRow>(QStringLiteral("/admin/teams"), std::move(parameters), &AdminTeamRow::fromJson));
}

QCoro::Task<PagedResult<AdminFieldRow>> AdminRepository::fetchFields(QString search, QString order, qint64 page)
{
    Query parameters{
        {QStringLiteral("search"), search},
        {QStringLiteral("order"), order},
        {QStringLiteral("page"), number(page)},
        {QStringLiteral("per_page"), number(fieldsPerPage)},
    };
    return transportErrorsAsFailures(
        readPage<AdminFieldRow>(QStringLiteral("/admin/fields"), std::move(parameters), &AdminFieldRow::fromJson));
}

QCoro::Task<PagedResult<AdminCompetitionRow>> AdminRepository::fetchCompetitions(AdminCompetitionsQuery query)
{
    // The status is optional because 0 is a code of its own: no filter sends no "statut", while a
    // filter on 0 sends "0".
    Query parameters{
        {QStringLiteral("search"), query.search},
        {QStringLiteral("statut"), query.statut ? number(*query.statut) : std::nullopt},
        {QStringLiteral("categorie"), query.categorie},
        {QStringLiteral("genre"), query.genre},
        {QStringLiteral("order"), QStringLiteral("asc")},
        {QStringLiteral("page"), number(query.page)},
        {QStringLiteral("per_page"), number(competitionsPerPage)},
    };
    return transportErrorsAsFailures(readPage<AdminCompetitionRow>(
        QStringLiteral("/admin/competitions"), std::move(parameters), &AdminCompetitionRow::fromJson));
}

QCoro::Task<AdminDashboard> AdminRepository::fetchDashboard()
{
    // Only the request runs inside the conversion; the dashboard is decoded after it, unlike the
    // tables, whose decoding in readPage is wrapped too.
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(QStringLiteral("/admin/dashboard")));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    co_return AdminDashboard::fromJson(answerObject(answer.data));
}

// The common path of the four writes. Completion is the only sign of success, and a failure passes
// through the co_await to whoever awaits the task.
QCoro::Task<> AdminRepository::send(QByteArray method, QString path, std::optional<boost::json::object> body)
{
    // Stays without a value when there is no body, which is not the same as a body holding a JSON
    // null.
    std::optional<boost::json::value> data;
    if (body)
        data = boost::json::value(std::move(*body));
    auto sending =
        transportErrorsAsFailures(m_api.request<boost::json::value>(std::move(path), std::move(data), method));
    co_await sending;
}

// The code is sent as given, without a check against the entity's options: team 7 with status 2 is
// a PUT of {"statut": 2} to that team's status path.
QCoro::Task<> AdminRepository::updateStatus(AdminEntity entity, qint64 id, qint64 statut)
{
    return send("PUT", statusPath(entity, id), boost::json::object{{"statut", statut}});
}

// Uses the same path as a user's status change; the member in the body, "is_blocked" or "statut",
// tells the two apart.
QCoro::Task<> AdminRepository::setUserBlocked(qint64 userId, bool blocked)
{
    return send("PUT", ApiConstants::adminUserStatus(userId), boost::json::object{{"is_blocked", blocked}});
}

QCoro::Task<> AdminRepository::grantAdmin(qint64 userId)
{
    return send("POST", QStringLiteral("/admin/admins"), boost::json::object{{"id_utilisateur", userId}});
}

// The id travels in the path and there is no body, whereas grantAdmin sends it in the body.
QCoro::Task<> AdminRepository::revokeAdmin(qint64 userId)
{
    return send("DELETE", QStringLiteral("/admin/admins/%1").arg(userId), std::nullopt);
}

// Wraps the whole of readTarget, so that its bare GET of the record gets the conversion too.
QCoro::Task<AdminManageTarget> AdminRepository::fetchTarget(AdminEntity entity, qint64 id)
{
    return transportErrorsAsFailures(readTarget(entity, id));
}

QCoro::Task<AdminManageTarget> AdminRepository::readTarget(AdminEntity entity, qint64 id)
{
    const ApiResponse<boost::json::value> answer = co_await m_api.get<boost::json::value>(recordPath(entity, id));
    // Refers into `answer`, which the frame keeps alive across the later lookup.
    const boost::json::object &record = unwrappedRecord(answer.data);
    if (entity != AdminEntity::utilisateurs)
        co_return recordTarget(entity, id, record);

    AdminManageTarget target;
    target.id = id;
    // The pointer keeps a missing flag apart from a false one, and only the missing one starts the
    // lookup below. A flag that is null or 1 counts as false.
    const boost::json::value *adminFlag = record.if_contains("is_admin");
    target.isAdmin = adminFlag && adminFlag->is_bool() && adminFlag->get_bool();
    const std::optional<QString> email = json::readOptionalString(record, "email");
    target.title = joinedTexts(record, {"nom", "prenoms"}, QStringLiteral(" "));
    target.subtitle = email;
    target.image = json::readOptionalString(record, "avatar");
    target.statut = json::readIntOr(record, "statut", 1);
    target.isBlocked = isTrueOrOne(record.if_contains("is_blocked"));
    // The e-mail serves as the search text, so without one there is no lookup and the flag stays
    // false.
    if (email && !adminFlag) {
        // The record does not tell: the users table does.
        AdminUsersQuery lookup;
        lookup.search = email;
        lookup.perPage = lookupRows;
        // A failed lookup is not caught here: it fails the whole fetch, although the record itself
        // has arrived.
        auto looking = fetchUsers(std::move(lookup));
        const PagedResult<AdminUserRow> found = co_await looking;
        for (const AdminUserRow &row : found.data) {
            // A search can return other users, so the id decides. If none of the rows has it, the
            // flag stays false.
            if (row.id == id)
                target.isAdmin = row.isAdmin;
        }
    }
    co_return target;
}

} // namespace kelza
