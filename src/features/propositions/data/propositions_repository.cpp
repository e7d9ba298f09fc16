/*
 * Fetches the proposals and sends the answers to them through the API client. The list is
 * converted from JSON on a worker, one fromJson per nested object, and a type error is rethrown at
 * each level under that level's key or index. A body of an unexpected overall shape gives an empty
 * list, while a malformed proposal fails the whole read.
 */
#include "features/propositions/data/propositions_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "platform/async/on_worker.h"
#include "platform/json/json_reader.h"
#include "shared/utils/json_text_form.h"
#include "shared/utils/whole_number.h"

#include <boost/json/object.hpp>

namespace kelza {

namespace {

// A number truncated toward zero, 0 when it is not finite or does not fit; `fallback`
// for a missing key or null. Anything else throws.
qint64 numberOr(const boost::json::object &json, boost::json::string_view key, qint64 fallback)
{
    const boost::json::value *value = json.if_contains(key);
    if (!value || value->is_null())
        return fallback;
    // Text is refused even when it spells a number: "12" throws, while 3.9 reads as 3.
    if (!value->is_number())
        throw json::JsonTypeError(json::detail::keyPath(key) + ": expected a number");
    return truncatedNumber(*value).value_or(0);
}

// Null both for a missing key and for a value of another type, so callers treat the two alike.
const boost::json::object *objectAt(const boost::json::object &json, boost::json::string_view key)
{
    const boost::json::value *value = json.if_contains(key);
    return value ? value->if_object() : nullptr;
}

} // namespace

PropositionUser PropositionUser::fromJson(const boost::json::object *json)
{
    PropositionUser user;
    if (!json)
        return user;
    user.id = numberOr(*json, "id", 0);
    // trimmed() removes the joining space when one part comes out empty: "Awa" and "" give "Awa".
    user.name = (jsonTextForm(*json, "prenoms") + u' ' + jsonTextForm(*json, "nom")).trimmed();
    user.avatar = json::readOptionalString(*json, "avatar");
    return user;
}

Proposition Proposition::fromJson(const boost::json::object &json)
{
    Proposition proposition;
    // Required, and a number that cannot be an id fails the read (never a cast).
    proposition.id = json::readInt(json, "id");
    proposition.idEntre = numberOr(json, "id_entre", 0);
    proposition.statut = numberOr(json, "statut", 0);
    // Both results are dropped; the calls matter for the error they throw on a value that is not
    // text.
    json::readOptionalString(json, "tables");
    json::readOptionalString(json, "created_at");
    // The nested read knows only its own keys, so the error is rethrown under "proposer";
    // otherwise a bad "id" could not be told from the one in "proposed".
    try {
        proposition.proposer = PropositionUser::fromJson(objectAt(json, "proposer"));
    } catch (const json::JsonTypeError &error) {
        json::detail::rethrowUnder(error, json::detail::keyPath("proposer"));
    }
    try {
        proposition.proposed = PropositionUser::fromJson(objectAt(json, "proposed"));
    } catch (const json::JsonTypeError &error) {
        json::detail::rethrowUnder(error, json::detail::keyPath("proposed"));
    }
    if (const boost::json::object *match = objectAt(json, "match")) {
        try {
            proposition.match = MatchGame::fromJson(*match);
        } catch (const json::JsonTypeError &error) {
            json::detail::rethrowUnder(error, json::detail::keyPath("match"));
        }
    }
    return proposition;
}

PropositionsRepository::PropositionsRepository(ApiClient &api)
    : m_api(api)
{ }

QCoro::Task<QList<Proposition>> PropositionsRepository::list()
{
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(QStringLiteral("/propositions")));
    ApiResponse<boost::json::value> answer = co_await fetching;
    // The answer is moved into the lambda, so the worker owns the data it reads.
    auto converting = onWorker([answer = std::move(answer)] {
        QList<Proposition> propositions;
        if (!answer.data || !answer.data->is_object())
            return propositions;
        const boost::json::value *data = answer.data->get_object().if_contains("data");
        if (!data || !data->is_array())
            return propositions;
        const boost::json::array &elements = data->get_array();
        for (std::size_t index = 0; index < elements.size(); ++index) {
            // Elements that are not objects are skipped but still counted, so for a null followed
            // by a malformed proposal the error names index 1.
            if (!elements[index].is_object())
                continue;
            try {
                propositions.append(Proposition::fromJson(elements[index].get_object()));
            } catch (const json::JsonTypeError &error) {
                json::detail::rethrowUnder(error, json::detail::elementPath("data", qsizetype(index)));
            }
        }
        return propositions;
    });
    co_return co_await converting;
}

QCoro::Task<> PropositionsRepository::answer(qint64 id, bool accept)
{
    // The same codes that Proposition::statut carries: 1 for accepted, 2 for refused.
    const boost::json::object body{{"statut", accept ? 1 : 2}};
    auto answering = transportErrorsAsFailures(m_api.put<boost::json::value>(ApiConstants::propositionById(id), body));
    // The reply is discarded; the caller learns only that the request ended or failed.
    co_await answering;
}

} // namespace kelza
