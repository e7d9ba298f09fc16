/*
 * Sends match requests straight to the API and turns the answers into models, without writing to
 * any cache. Each request is wrapped in transportErrorsAsFailures and awaited before its answer is
 * read. Single-object answers go through bodyObject, while the two list requests take their
 * elements from dataObjects and convert them inside onWorker. MatchDraft supplies the body that
 * save() sends.
 */
#include "features/matches/data/match_extras_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "platform/async/on_worker.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/json_text_form.h"
#include "shared/utils/whole_number.h"

#include <boost/json/object.hpp>

#include <utility>

namespace kelza {

namespace {

// Every list asks for one page of this many items.
const QString pageSize = QStringLiteral("100");

// The body of an answer as an object; an empty answer as an empty object.
boost::json::object bodyObject(const ApiResponse<boost::json::value> &answer)
{
    // Both a missing body and a JSON null count as empty. The readers that receive the empty
    // object then decide whether its missing keys matter.
    if (!answer.data || answer.data->is_null())
        return {};
    return json::objectValue(*answer.data);
}

// The object elements of the answer's "data" list, in order, read in place (they live as long
// as the answer); an empty list when the answer has no such list.
QList<const boost::json::object *> dataObjects(const ApiResponse<boost::json::value> &answer)
{
    QList<const boost::json::object *> objects;
    if (!answer.data || !answer.data->is_object())
        return objects;
    // Looked up without copying: the list returned holds pointers into the answer, so the answer
    // must outlive it and stay unmodified.
    const boost::json::value *data = answer.data->get_object().if_contains("data");
    if (!data || !data->is_array())
        return objects;
    for (const boost::json::value &element : data->get_array()) {
        // An element that is no object is skipped and does not fail the list.
        if (element.is_object())
            objects.append(&element.get_object());
    }
    return objects;
}

} // namespace

// Builds the body in two kinds of entries: the optional ones are added only when set, the others
// in every case. The id is absent because save() puts it in the path.
boost::json::object MatchDraft::toJson() const
{
    boost::json::object json{{"id_equipe_domicile", idEquipeDomicile},
                             {"id_equipe_exterieur", idEquipeExterieur},
                             {"date_debut", json::toJsonString(dateDebut)},
                             {"heure_debut", json::toJsonString(heureDebut)}};
    if (idCompetition != 0)
        json["id_competition"] = idCompetition;
    // Only the presence of a value is tested here, so a category that is set but empty is still
    // sent; the same goes for the gender.
    if (categorie)
        json["categorie"] = json::toJsonString(*categorie);
    if (genre)
        json["genre"] = json::toJsonString(*genre);
    if (lieu)
        json["lieu"] = *lieu;
    // Officials are sent even when 0, so an edit that removes one carries that change in the body.
    json["id_arbitre_principal"] = idArbitrePrincipal;
    json["id_arbitre_de_touche_1"] = idArbitreDeTouche1;
    json["id_arbitre_de_touche_2"] = idArbitreDeTouche2;
    json["id_commentateur_1"] = idCommentateur1;
    json["id_commentateur_2"] = idCommentateur2;
    json["id_chronometreur"] = idChronometreur;
    json["id_annonciateur_public"] = idAnnonciateurPublic;
    return json;
}

MatchExtrasRepository::MatchExtrasRepository(ApiClient &api)
    : m_api(api)
{ }

QCoro::Task<MatchOverview> MatchExtrasRepository::overview(qint64 matchId)
{
    auto fetching = transportErrorsAsFailures(
        m_api.get<boost::json::value>(ApiConstants::matchById(matchId) + QStringLiteral("/overview")));
    // An answer without a body reaches the overview reader as an empty object.
    const ApiResponse<boost::json::value> answer = co_await fetching;
    co_return MatchOverview::fromJson(bodyObject(answer));
}

// Builds the query from the filters that are set, then converts the answer's "data" list. The text
// parameters are taken by value because the coroutine suspends: its frame keeps its own copies,
// whatever the caller does with theirs.
QCoro::Task<QList<MatchGame>> MatchExtrasRepository::list(std::optional<qint64> status,
                                                          std::optional<qint64> competitionId,
                                                          std::optional<QString> categorie,
                                                          std::optional<QString> genre, bool mine, QString search)
{
    http::QueryParameters query;
    // Presence decides, not the value: status 0 is a real filter and is sent as "status=0".
    if (status)
        query.append({QStringLiteral("status"), QString::number(*status)});
    if (competitionId)
        query.append({QStringLiteral("competition_id"), QString::number(*competitionId)});
    if (categorie && !categorie->isEmpty())
        query.append({QStringLiteral("categorie"), *categorie});
    if (genre && !genre->isEmpty())
        query.append({QStringLiteral("genre"), *genre});
    if (!search.isEmpty())
        query.append({QStringLiteral("nom"), search});
    // The parameter is left out when false; "mine=0" is never sent.
    if (mine)
        query.append({QStringLiteral("mine"), QStringLiteral("1")});
    query.append({QStringLiteral("per_page"), pageSize});

    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(QStringLiteral("/matches"), query));
    ApiResponse<boost::json::value> answer = co_await fetching;
    // The answer is moved into the lambda because the pointers from dataObjects lead into it; it
    // has to live as long as the conversion that reads them.
    auto converting = onWorker([answer = std::move(answer)] {
        QList<MatchGame> matches;
        const QList<const boost::json::object *> objects = dataObjects(answer);
        matches.reserve(objects.size());
        for (qsizetype index = 0; index < objects.size(); ++index) {
            try {
                matches.append(MatchGame::fromJson(*objects[index]));
            } catch (const json::JsonTypeError &error) {
                // Rethrown under the path of the element in "data", so the error tells which match
                // was refused. One refused match fails the whole list; no partial list is
                // returned.
                json::detail::rethrowUnder(error, json::detail::elementPath("data", index));
            }
        }
        return matches;
    });
    co_return co_await converting;
}

// The draft's id chooses the request: with one, a PUT to that match's path; without one, a POST to
// "/matches". Both send the same body and read the answer the same way.
QCoro::Task<MatchGame> MatchExtrasRepository::save(MatchDraft draft)
{
    // Kept as a local of the coroutine, so the body stays alive while the request is awaited.
    const boost::json::object body = draft.toJson();
    auto saving =
        transportErrorsAsFailures(draft.id ? m_api.put<boost::json::value>(ApiConstants::matchById(*draft.id), body)
                                           : m_api.post<boost::json::value>(QStringLiteral("/matches"), body));
    const ApiResponse<boost::json::value> answer = co_await saving;
    // The result is read from the answer, not from the draft. An empty answer becomes an object
    // without "id", which the match reader refuses with json::JsonTypeError.
    co_return MatchGame::fromJson(bodyObject(answer));
}

// Returns no match: the answer's body is not read, and finishing without an exception is the only
// sign of success. A caller that shows the match has to fetch it again.
QCoro::Task<> MatchExtrasRepository::pause(qint64 matchId)
{
    auto pausing = transportErrorsAsFailures(
        m_api.post<boost::json::value>(ApiConstants::matchById(matchId) + QStringLiteral("/pause")));
    co_await pausing;
}

// The counterpart of pause(), with the same handling of the answer.
QCoro::Task<> MatchExtrasRepository::resume(qint64 matchId)
{
    auto resuming = transportErrorsAsFailures(
        m_api.post<boost::json::value>(ApiConstants::matchById(matchId) + QStringLiteral("/resume")));
    co_await resuming;
}

// The request does not say which state is wanted; the server picks it and reports it in "statut".
// Repeating the call is therefore not harmless: a second one may undo the first.
QCoro::Task<qint64> MatchExtrasRepository::toggleSelection(qint64 matchId, qint64 teamId, qint64 playerId)
{
    const QString path = ApiConstants::matchById(matchId) + QStringLiteral("/teams/") + QString::number(teamId) +
        QStringLiteral("/selection/") + QString::number(playerId);
    auto toggling = transportErrorsAsFailures(m_api.post<boost::json::value>(path));
    const ApiResponse<boost::json::value> answer = co_await toggling;
    const boost::json::object body = bodyObject(answer);
    const boost::json::value *statut = body.if_contains("statut");
    if (!statut || statut->is_null())
        co_return 0;
    // Stricter than the null case above: a text such as "1" is refused here and not read as 1.
    if (!statut->is_number())
        throw json::JsonTypeError("statut: expected a number");
    co_return truncatedNumber(*statut).value_or(0);
}

// Same path as list(): one page is requested, the answer is moved into the worker's lambda and its
// "data" objects are converted in order.
QCoro::Task<QList<OfficialCandidate>> MatchExtrasRepository::usersByPoste(QString poste)
{
    const http::QueryParameters query{{QStringLiteral("poste"), poste}, {QStringLiteral("per_page"), pageSize}};
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(QStringLiteral("/users"), query));
    ApiResponse<boost::json::value> answer = co_await fetching;
    auto converting = onWorker([answer = std::move(answer)] {
        QList<OfficialCandidate> candidates;
        const QList<const boost::json::object *> users = dataObjects(answer);
        for (qsizetype index = 0; index < users.size(); ++index) {
            const boost::json::object &user = *users[index];
            OfficialCandidate candidate;
            // Only the id is read inside the try, so its errors carry the element's path.
            try {
                candidate.id = json::readInt(user, "id");
            } catch (const json::JsonTypeError &error) {
                json::detail::rethrowUnder(error, json::detail::elementPath("data", index));
            }
            // Trimming also removes the joining blank when one of the two parts is empty.
            candidate.name = (jsonTextForm(user, "nom") + u' ' + jsonTextForm(user, "prenoms")).trimmed();
            candidates.append(candidate);
        }
        return candidates;
    });
    co_return co_await converting;
}

} // namespace kelza
