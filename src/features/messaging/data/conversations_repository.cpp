/*
 * Turns calls about group conversations into API requests and the answers into Conversation
 * values. The direct reads and membership writes share one path: build the address and body, wrap
 * the API task in transportErrorsAsFailures(), await it, then parse the JSON where a result is
 * expected. create() goes through the inherited mutate() instead, handing it both a request
 * payload and a builder for a local record. The constructor and syncResource() name the same
 * entity type, and create() and syncResource() the same path, so pulled rows and local writes meet
 * as one kind of record.
 */
#include "features/messaging/data/conversations_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/failure_conversion.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <utility>

namespace kelza {

namespace {

const QString conversationsPath = QStringLiteral("/conversations");

// The groups under the answer's "data"; missing or null is an empty list.
QList<Conversation> conversationPage(const ApiResponse<boost::json::value> &answer)
{
    const boost::json::object &page = json::objectValue(answer.data.value_or(boost::json::value()));
    return json::readOptionalRecordList(page, "data", &Conversation::fromJson).value_or(QList<Conversation>());
}

} // namespace

// The base class gets the conversions in both directions, so a key changed in
// Conversation::toJson() must change in fromJson() too. The record key is the id in decimal: 42
// gives "42", and a local id of -3 gives "-3".
ConversationsRepository::ConversationsRepository(AppDatabase &db, ApiClient &api, const Clock *clock)
    : LocalFirstRepository(
          db, api, entityTypeName, &Conversation::fromJson,
          [](const Conversation &conversation) { return conversation.toJson(); },
          [](const Conversation &conversation) { return QString::number(conversation.id); }, clock)
{ }

// Sends a single request without query parameters; the result is what that one answer lists under
// "data".
QCoro::Task<QList<Conversation>> ConversationsRepository::mine()
{
    auto fetching = transportErrorsAsFailures(api().get<boost::json::value>(conversationsPath));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    co_return conversationPage(answer);
}

QCoro::Task<QList<Conversation>> ConversationsRepository::discover(QString search, bool descending)
{
    // A search for "sport" in descending order sends search=sport and order=desc; an empty search
    // sends the order alone.
    http::QueryParameters query;
    if (!search.isEmpty())
        query.append({QStringLiteral("search"), search});
    query.append({QStringLiteral("order"), descending ? QStringLiteral("desc") : QStringLiteral("asc")});
    auto fetching = transportErrorsAsFailures(
        api().get<boost::json::value>(conversationsPath + QStringLiteral("/discover"), std::move(query)));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    co_return conversationPage(answer);
}

QCoro::Task<Conversation> ConversationsRepository::fetchDetail(qint64 conversationId)
{
    auto fetching =
        transportErrorsAsFailures(api().get<boost::json::value>(ApiConstants::conversationById(conversationId)));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    // The group is the answer itself here, not a value under "data" as in the two lists.
    co_return Conversation::fromJson(json::objectValue(answer.data.value_or(boost::json::value())));
}

QCoro::Task<> ConversationsRepository::addUser(qint64 conversationId, qint64 userId)
{
    const boost::json::object body{{"id_utilisateur", userId}};
    auto adding = transportErrorsAsFailures(
        api().post<boost::json::value>(ApiConstants::conversationUsers(conversationId), body));
    // The answer's content is dropped, but the await is still needed: a failed request reaches the
    // caller here. The same holds for the other writes that return nothing.
    co_await adding;
}

QCoro::Task<> ConversationsRepository::setMemberStatus(qint64 conversationId, qint64 userId, int role)
{
    // The role travels in the body and the user in the path: group 7, user 12 and role 2 give
    // conversationById(7) followed by "/users/12", with {"statut": 2}. The role's range is not
    // checked here.
    const boost::json::object body{{"statut", role}};
    auto setting = transportErrorsAsFailures(api().put<boost::json::value>(
        ApiConstants::conversationById(conversationId) + QStringLiteral("/users/") + QString::number(userId), body));
    co_await setting;
}

QCoro::Task<> ConversationsRepository::join(qint64 conversationId)
{
    auto joining = transportErrorsAsFailures(
        api().post<boost::json::value>(ApiConstants::conversationById(conversationId) + QStringLiteral("/join")));
    co_await joining;
}

QCoro::Task<> ConversationsRepository::leave(qint64 conversationId)
{
    auto leaving = transportErrorsAsFailures(
        api().post<boost::json::value>(ApiConstants::conversationById(conversationId) + QStringLiteral("/leave")));
    co_await leaving;
}

QCoro::Task<> ConversationsRepository::updateGroup(qint64 conversationId, QString subject, QString description,
                                                   QString type)
{
    // An empty description is sent as an empty text, whereas create() leaves that key out of its
    // request.
    const boost::json::object body{{"sujet", json::toJsonString(subject)},
                                   {"description", json::toJsonString(description)},
                                   {"type", json::toJsonString(type)}};
    auto updating =
        transportErrorsAsFailures(api().put<boost::json::value>(ApiConstants::conversationById(conversationId), body));
    co_await updating;
}

QCoro::Task<Conversation> ConversationsRepository::create(QString subject, QString description, QString type)
{
    boost::json::object payload;
    payload["sujet"] = json::toJsonString(subject);
    if (!description.isEmpty())
        payload["description"] = json::toJsonString(description);
    payload["type"] = json::toJsonString(type);
    // The builder keeps its own copies of the texts, since it is moved into mutate() and may run
    // after this point. It also holds `this` for localRecordId(), so the repository must stay
    // alive while the builder can still be called.
    BuildLocal optimistic = [this, subject, description, type]() -> std::optional<boost::json::object> {
        boost::json::object record;
        // Conversation::fromJson() requires both ids, so the record must carry them even though no
        // server has assigned any; the optional keys left out read as none, and the unread count
        // as 0.
        record["id"] = localRecordId();
        record["id_utilisateur"] = 0;
        record["sujet"] = json::toJsonString(subject);
        record["description"] = json::toJsonString(description);
        record["type"] = json::toJsonString(type);
        record["statut"] = "1";
        return record;
    };
    auto creating = mutate(conversationsPath, "POST", QStringLiteral("create"), std::move(optimistic), std::nullopt,
                           boost::json::value(std::move(payload)));
    const std::optional<Conversation> created = co_await creating;
    // value() throws std::bad_optional_access if mutate() yields no record, so the caller never
    // receives an empty group in its place.
    co_return created.value();
}

// The entity type must stay the one given to the constructor, or the pulled rows would be filed
// under a type this repository does not read.
SyncableResource ConversationsRepository::syncResource()
{
    // Ids under "id", change times under "updated_at", pages read as Laravel pages.
    SyncableResource resource{entityTypeName, conversationsPath};
    resource.label = QStringLiteral("Conversations");
    return resource;
}

} // namespace kelza
