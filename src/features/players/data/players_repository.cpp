/*
 * Fetches users and their details from the server and turns the answers into models. Every request
 * is awaited through `transportErrorsAsFailures`, and the body is then checked and converted,
 * either in place for a single record or through `onWorker` for lists. A missing body is an error
 * for a user, a page of users or the statistics, but an empty list for positions and performances.
 */
#include "features/players/data/players_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "core/network/failure_conversion.h"
#include "platform/async/on_worker.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_reader.h"

#include <stdexcept>

namespace kelza {

namespace {

const QString kUsersPath = QStringLiteral("/users");

// The answer's object; a missing body is an error of its own (not a Failure).
const boost::json::object &requiredObject(const std::optional<boost::json::value> &body, const char *what)
{
    // The result refers into `body`, so the caller must keep the response alive while reading it.
    if (!body)
        throw std::runtime_error(what);
    return json::objectValue(*body);
}

void addWhenGiven(QList<std::pair<QString, QString>> &parameters, const QString &name,
                  const std::optional<QString> &value)
{
    // An empty text is treated like no value, so a cleared filter is left out of the request
    // instead of being sent blank.
    if (value && !value->isEmpty())
        parameters.append({name, *value});
}

} // namespace

PlayersRepository::PlayersRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{ }

QList<std::pair<QString, QString>> PlayersRepository::queryParameters(const UserQuery &query)
{
    QList<std::pair<QString, QString>> parameters;
    // Spaces around the search are dropped: "  abc " is sent as "abc", and a search of spaces
    // alone is not sent at all.
    const QString search = query.search.trimmed();
    if (!search.isEmpty())
        parameters.append({QStringLiteral("search"), search});
    addWhenGiven(parameters, QStringLiteral("genre"), query.genre);
    addWhenGiven(parameters, QStringLiteral("poste"), query.poste);
    addWhenGiven(parameters, QStringLiteral("categorie"), query.categorie);
    // The page is sent with every query, even when no filter is given.
    parameters.append({QStringLiteral("page"), QString::number(query.page)});
    return parameters;
}

QCoro::Task<PlayerUser> PlayersRepository::user(qint64 id)
{
    // Only the request is wrapped. An error from the missing body or from the conversion below
    // reaches the caller as it was thrown.
    const ApiResponse<boost::json::value> response =
        co_await transportErrorsAsFailures(m_client->get(ApiConstants::userById(id)));
    co_return PlayerUser::fromJson(requiredObject(response.data, "the user answer has no body"));
}

QCoro::Task<UserPage> PlayersRepository::users(UserQuery query)
{
    ApiResponse<boost::json::value> response =
        co_await transportErrorsAsFailures(m_client->get(kUsersPath, queryParameters(query)));
    // The answer is moved into the lambda, which captures nothing else, so the work shares no data
    // with this object or coroutine. `response` must not be read here afterwards.
    auto converting = onWorker([response = std::move(response)] {
        return UserPage::fromJson(requiredObject(response.data, "the users answer has no body"));
    });
    co_return co_await converting;
}

QCoro::Task<QList<PlayerPosition>> PlayersRepository::positions(qint64 id)
{
    ApiResponse<boost::json::value> response =
        co_await transportErrorsAsFailures(m_client->get(ApiConstants::userPositions(id)));
    auto converting = onWorker([response = std::move(response)] {
        QList<PlayerPosition> positions;
        // No body means no positions; when there is one, it must itself be the list.
        if (!response.data)
            return positions;
        for (const boost::json::value &element : json::arrayValue(*response.data))
            positions.append(PlayerPosition::fromJson(json::objectValue(element)));
        return positions;
    });
    co_return co_await converting;
}

QCoro::Task<QList<Skill>> PlayersRepository::performances(qint64 id)
{
    http::QueryParameters firstPage;
    // Only page 1 is requested, so the result holds no more than the server puts on its first
    // page.
    firstPage.append({QStringLiteral("page"), QStringLiteral("1")});
    ApiResponse<boost::json::value> response =
        co_await transportErrorsAsFailures(m_client->get(ApiConstants::userPerformances(id), std::move(firstPage)));
    auto converting = onWorker([response = std::move(response)] {
        QList<Skill> skills;
        if (!response.data)
            return skills;
        // No "data", or a null one: no evaluation.
        const boost::json::value *data = json::objectValue(*response.data).if_contains("data");
        if (!data || data->is_null())
            return skills;
        for (const boost::json::value &element : json::arrayValue(*data))
            skills.append(Skill::fromJson(json::objectValue(element)));
        return skills;
    });
    co_return co_await converting;
}

QCoro::Task<UserStats> PlayersRepository::statistics(qint64 id)
{
    const ApiResponse<boost::json::value> response =
        co_await transportErrorsAsFailures(m_client->get(ApiConstants::userStatistics(id)));
    co_return UserStats::fromJson(requiredObject(response.data, "the statistics answer has no body"));
}

QCoro::Task<> PlayersRepository::addPerformance(NewPerformance performance)
{
    boost::json::object body;
    // Optional fields without a value are left out of the body entirely, not sent as null.
    if (performance.activityId)
        body["id_activite"] = *performance.activityId;
    body["id_equipe"] = performance.teamId;
    // Boost.JSON expects UTF-8, which is what `toStdString` produces, so accented letters survive.
    body["performance"] = performance.performance.toStdString();
    body["valeur"] = performance.valeur;
    if (performance.categorie)
        body["categorie"] = performance.categorie->toStdString();
    if (performance.type)
        body["type"] = performance.type->toStdString();
    // The content of the answer is dropped: the caller learns only that the request succeeded, or
    // gets the error.
    co_await transportErrorsAsFailures(
        m_client->post(ApiConstants::userPerformances(performance.userId), boost::json::value(body)));
}

} // namespace kelza
