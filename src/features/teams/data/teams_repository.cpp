/*
 * Reads teams from the server and the local cache, and writes them local-first. A detail request
 * stores the team, then copies its members into a second row with the same key, from which
 * cached() fills a team whose own row has none. Creating and updating go through mutate(), which
 * takes the request payload and a builder of the local record. The remaining requests go straight
 * to the API, with transport errors turned into Failures on the way. Calls that need a server id
 * start with requireServerId(), which throws before a request is built.
 */
#include "features/teams/data/teams_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/failure_conversion.h"
#include "platform/async/on_worker.h"
#include "platform/http/multipart_form.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"

#include <QRandomGenerator>

#include <utility>

namespace kelza {

namespace {

// The id of the account a register answer created; none when the answer has no "user"
// or its "user" no "id". A "user" that is no object or an "id" that is no integer throws
// json::JsonTypeError.
std::optional<qint64> registeredUserId(const std::optional<boost::json::value> &answer)
{
    // A missing body and a JSON null both end here, because objectValue() accepts only an object.
    // An answer {"user": {"id": 42}} gives 42, while {"user": null} gives none.
    if (!answer || answer->is_null())
        return std::nullopt;
    const boost::json::value *user = json::objectValue(*answer).if_contains("user");
    if (!user || user->is_null())
        return std::nullopt;
    const boost::json::value *id = json::objectValue(*user).if_contains("id");
    if (!id || id->is_null())
        return std::nullopt;
    return json::intValue(*id);
}

// A team created offline has no server id yet (its id is negative): nothing about it is
// asked of the server before the sync has sent it.
void requireServerId(qint64 teamId)
{
    // Server ids start at 1, so 0 is refused along with the negative ids: -3 and 0 throw, 1
    // passes.
    if (teamId < 1)
        throw Failure(TeamsRepository::notSentMessage);
}

} // namespace

// The last lambda writes the id as decimal text, team 12 as "12". keepMembers(), update() and
// uploadLogo() build their keys in the same form by hand, so a change here must be made there too.
TeamsRepository::TeamsRepository(AppDatabase &db, ApiClient &api, const Clock *clock)
    : LocalFirstRepository(
          db, api, entityTypeName, &Team::fromJson, [](const Team &team) { return team.toJson(); },
          [](const Team &team) { return QString::number(team.id); }, clock)
{ }

QCoro::Task<Team> TeamsRepository::fetchDetail(qint64 teamId)
{
    requireServerId(teamId);
    auto fetching = fetchAndCache(ApiConstants::teamById(teamId));
    Team team = co_await fetching;
    // Must follow the fetch, since it reads the row that fetchAndCache() has just stored. An error
    // in it fails the whole call, although the team has already arrived.
    auto keeping = keepMembers(teamId);
    co_await keeping;
    co_return team;
}

QCoro::Task<> TeamsRepository::keepMembers(qint64 teamId)
{
    const QString key = QString::number(teamId);
    auto finding = db().findOne(entityType(), key);
    const std::optional<CachedEntity> row = co_await finding;
    if (!row)
        co_return;
    const boost::json::object record = recordOf(*row);
    const boost::json::value *members = record.if_contains("members");
    // Without a list of members the previously kept ones stay. An empty list is still a list and
    // replaces them, so a team whose last member left does not get its old members back.
    if (!members || !members->is_array())
        co_return;
    const boost::json::object kept{{"id", teamId}, {"members", *members}};
    auto writing = db().upsertEntity(membersEntityTypeName, key, json::serializeJson(kept), now());
    co_await writing;
}

QCoro::Task<QList<TeamMember>> TeamsRepository::keptMembers(qint64 teamId)
{
    auto finding = db().findOne(membersEntityTypeName, QString::number(teamId));
    const std::optional<CachedEntity> row = co_await finding;
    // No row and a row without a list both give an empty result, so the caller cannot tell "never
    // kept" from "no members".
    if (!row)
        co_return QList<TeamMember>();
    const boost::json::object record = recordOf(*row);
    const boost::json::value *members = record.if_contains("members");
    if (!members || !members->is_array())
        co_return QList<TeamMember>();
    co_return json::readRecordList(members->get_array(), "members", [teamId](const boost::json::object &member) {
        return TeamMember::fromJson(member, teamId);
    });
}

QCoro::Task<Team> TeamsRepository::detail(qint64 teamId)
{
    // Carries the request's error past the cache lookup: a coroutine may not co_await inside a
    // catch block, so the lookup has to come after it.
    std::exception_ptr unreachable;
    if (teamId > 0) {
        try {
            auto fetching = fetchDetail(teamId);
            co_return co_await fetching;
        } catch (const http::TransportError &error) {
            // An error the server itself answered goes straight to the caller instead of being
            // hidden behind an older cached team.
            if (!isUnreachable(error))
                throw;
            unreachable = std::current_exception();
        }
    }
    auto finding = cached(teamId);
    const std::optional<Team> team = co_await finding;
    if (team)
        co_return *team;
    // Set only when a request was made and found no server. For id -3 no request is made, so a
    // missing team ends in notSentMessage below.
    if (unreachable)
        std::rethrow_exception(unreachable);
    throw Failure(notSentMessage);
}

QCoro::Task<std::optional<Team>> TeamsRepository::cached(qint64 teamId)
{
    if (teamId > 0) {
        auto finding = findById(teamId);
        std::optional<Team> team = co_await finding;
        // The row's own members win; the kept ones only fill an empty list.
        if (team && team->members.isEmpty()) {
            auto reading = keptMembers(teamId);
            team->members = co_await reading;
        }
        co_return team;
    }
    // A team created offline is cached under a temporary key, not under its id.
    auto reading = all();
    const QList<Team> teams = co_await reading;
    for (const Team &team : teams) {
        if (team.id == teamId)
            co_return team;
    }
    co_return std::nullopt;
}

QCoro::Task<QList<TeamMember>> TeamsRepository::members(qint64 teamId)
{
    requireServerId(teamId);
    auto fetching = transportErrorsAsFailures(api().get<boost::json::value>(ApiConstants::teamMembers(teamId)));
    ApiResponse<boost::json::value> answer = co_await fetching;
    if (!answer.data || answer.data->is_null())
        co_return QList<TeamMember>();
    // The lambda owns the JSON and a copy of the id, so the conversion depends on nothing in this
    // coroutine. The data in `answer` is moved from after this line and must not be read again.
    auto converting = onWorker([members = std::move(*answer.data), teamId] {
        return json::readRecordList(json::arrayValue(members), "members", [teamId](const boost::json::object &member) {
            return TeamMember::fromJson(member, teamId);
        });
    });
    co_return co_await converting;
}

QCoro::Task<Team> TeamsRepository::create(QString nom, std::optional<QString> lieu)
{
    // The request leaves "lieu" out when there is none, while the local record below holds it as
    // null. Without a place, "Lions" is sent as {"nom": "Lions"}.
    boost::json::object payload{{"nom", json::toJsonString(nom)}};
    if (lieu)
        payload["lieu"] = json::toJsonString(*lieu);
    const boost::json::value place = json::toJsonValue(lieu);
    // A builder instead of a finished record: localRecordId() is called only if mutate() runs it.
    // The name and place are captured by value, but `this` must still be alive at that moment.
    auto buildLocal = [this, name = payload.at("nom"), place] {
        return boost::json::object{
            {"id", localRecordId()}, {"nom", name}, {"lieu", place}, {"logo", nullptr}, {"statut", 1}};
    };
    // A new team has no cache key yet, hence std::nullopt where update() passes its key.
    auto creating =
        mutate(QStringLiteral("/teams"), "POST", QStringLiteral("create"), buildLocal, std::nullopt, payload);
    co_return *(co_await creating);
}

QCoro::Task<Team> TeamsRepository::update(qint64 teamId, QString nom, std::optional<QString> lieu)
{
    requireServerId(teamId);
    const QString key = QString::number(teamId);
    // Unlike create(), an edit always sends "lieu", as null when there is none, so that the
    // request states the removal of a place.
    const boost::json::object payload{{"nom", json::toJsonString(nom)}, {"lieu", json::toJsonValue(lieu)}};

    // The optimistic record keeps what the cache knows of the team (owner, members,
    // statistics …) and takes the new name and place.
    auto finding = db().findOne(entityType(), key);
    const std::optional<CachedEntity> cached = co_await finding;
    // The minimal record for a team that is not cached; a cached row replaces it as a whole. The
    // new name and place are therefore set after that, or the old ones would come back.
    boost::json::object local{{"id", teamId}, {"logo", nullptr}, {"statut", 1}};
    if (cached)
        local = recordOf(*cached);
    local["nom"] = payload.at("nom");
    local["lieu"] = payload.at("lieu");

    auto updating = mutate(
        ApiConstants::teamById(teamId), "PUT", QStringLiteral("update"), [local] { return local; }, key, payload);
    co_return *(co_await updating);
}

QCoro::Task<Team> TeamsRepository::uploadLogo(qint64 teamId, QString filePath)
{
    requireServerId(teamId);
    // A local of the coroutine, so the form lives until the upload has ended.
    http::MultipartForm form;
    form.addFile(QStringLiteral("logo"), filePath);
    auto uploading =
        transportErrorsAsFailures(api().uploadFile<boost::json::value>(ApiConstants::teamLogo(teamId), form));
    const ApiResponse<boost::json::value> answer = co_await uploading;
    // A missing body becomes JSON null, which objectValue() rejects, so nothing is written to the
    // cache.
    const boost::json::object body = json::objectValue(answer.data.value_or(boost::json::value()));
    // Parsed before the write, so that a body Team::fromJson() rejects is never cached. The row's
    // key comes from the answered id, not from `teamId`.
    const Team team = Team::fromJson(body);
    auto writing = db().upsertEntity(entityType(), QString::number(team.id), json::serializeJson(body), now());
    co_await writing;
    co_return team;
}

QCoro::Task<> TeamsRepository::addMember(qint64 teamId, qint64 userId, std::optional<QString> categorie, QString poste,
                                         std::optional<QString> type, boost::json::object extra)
{
    requireServerId(teamId);
    boost::json::object body{{"id_utilisateur", userId}, {"poste", json::toJsonString(poste)}};
    if (categorie)
        body["categorie"] = json::toJsonString(*categorie);
    if (type)
        body["type"] = json::toJsonString(*type);
    // Runs last so that its entries win: with `poste` "Joueur" and an extra "poste" of "Gardien",
    // "Gardien" is sent.
    for (const auto &entry : extra)
        body[entry.key()] = entry.value();
    auto adding = transportErrorsAsFailures(api().post<boost::json::value>(ApiConstants::teamMembers(teamId), body));
    co_await adding;
}

QCoro::Task<> TeamsRepository::removeMember(qint64 teamId, qint64 userId)
{
    requireServerId(teamId);
    // The path names only the team, so the user to remove travels in the body of the DELETE. The
    // kept members are not touched here; the next fetchDetail() brings them up to date.
    const boost::json::object body{{"id_utilisateur", userId}};
    auto removing =
        transportErrorsAsFailures(api().deleteResource<boost::json::value>(ApiConstants::teamMembers(teamId), body));
    co_await removing;
}

QCoro::Task<QString> TeamsRepository::createMember(qint64 teamId, NewMember member)
{
    requireServerId(teamId);
    const QString password = temporaryPassword();
    const boost::json::object account{{"nom", json::toJsonString(member.nom)},
                                      {"prenoms", json::toJsonString(member.prenoms)},
                                      {"email", json::toJsonString(member.email)},
                                      {"telephone", json::toJsonString(member.telephone)},
                                      {"pass", json::toJsonString(password)}};
    // The account comes first because addMember() needs its id. A Failure here passes on
    // unwrapped, since there is no id yet to put into a MemberNotAddedFailure.
    auto registering =
        transportErrorsAsFailures(api().post<boost::json::value>(QStringLiteral("/auth/register"), account));
    const ApiResponse<boost::json::value> answer = co_await registering;
    const std::optional<qint64> userId = registeredUserId(answer.data);
    if (!userId)
        throw Failure(missingAccountIdMessage);

    // The account exists from here on, so a Failure of the addition is wrapped with the id and
    // password; otherwise the caller would lose the password already registered.
    std::optional<Failure> failure;
    try {
        auto adding = addMember(teamId, *userId, member.categorie, QStringLiteral("Joueur"));
        co_await adding;
    } catch (const Failure &error) {
        failure = error;
    }
    if (failure)
        throw MemberNotAddedFailure(*failure, *userId, password);
    co_return password;
}

QCoro::Task<MemberStatsBundle> TeamsRepository::memberStats(qint64 teamId)
{
    requireServerId(teamId);
    auto fetching = getObject(ApiConstants::teamById(teamId) + QStringLiteral("/member-stats"));
    co_return MemberStatsBundle::fromJson(co_await fetching);
}

QCoro::Task<TeamStatistics> TeamsRepository::statistics(qint64 teamId)
{
    requireServerId(teamId);
    auto fetching = getObject(ApiConstants::teamStatistics(teamId));
    co_return TeamStatistics::fromJson(co_await fetching);
}

QCoro::Task<TeamDashboard> TeamsRepository::dashboard(qint64 teamId)
{
    requireServerId(teamId);
    auto fetching = getObject(ApiConstants::teamById(teamId) + QStringLiteral("/dashboard"));
    co_return TeamDashboard::fromJson(co_await fetching);
}

QString TeamsRepository::temporaryPassword()
{
    QString password;
    password.reserve(passwordLength);
    QRandomGenerator *generator = QRandomGenerator::system();
    // bounded(n) gives 0 to n - 1, so each index is valid: the alphabet has 23 + 23 + 8 = 54
    // characters, and the index runs from 0 ("a") to 53 ("9").
    for (qsizetype i = 0; i < passwordLength; ++i)
        password.append(passwordAlphabet.at(qsizetype(generator->bounded(quint32(passwordAlphabet.size())))));
    return password;
}

SyncableResource TeamsRepository::syncResource()
{
    SyncableResource resource;
    // The same entity type as the repository's own, so that pulled teams land in the rows all()
    // and findById() read.
    resource.entityType = entityTypeName;
    resource.endpoint = QStringLiteral("/teams");
    resource.label = QStringLiteral("Équipes");
    resource.idKey = QStringLiteral("id");
    resource.updatedAtKey = QStringLiteral("updated_at");
    resource.parsePage = &SyncableResource::laravelPage;
    return resource;
}

QCoro::Task<boost::json::object> TeamsRepository::getObject(QString path)
{
    auto fetching = transportErrorsAsFailures(api().get<boost::json::value>(std::move(path)));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    // An empty answer becomes an empty object, so the fromJson() of the statistics and the
    // dashboard must cope with every key missing.
    if (!answer.data || answer.data->is_null())
        co_return boost::json::object();
    co_return json::objectValue(*answer.data);
}

} // namespace kelza
