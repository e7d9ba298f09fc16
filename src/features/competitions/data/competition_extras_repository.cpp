#include "features/competitions/data/competition_extras_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "platform/async/on_worker.h"
#include "platform/http/multipart_form.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/real_text.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

#include <boost/json/object.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace kelza {

namespace {

// A real truncated toward zero; none when it is not finite or does not fit in 64 bits
// (converting such a value to an integer would be undefined).
std::optional<qint64> truncated(double number)
{
    const double whole = std::trunc(number);
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(whole) || whole < -limit || whole >= limit)
        return std::nullopt;
    return qint64(whole);
}

// A JSON number truncated toward zero; none for a number that does not fit or any other
// value.
std::optional<qint64> numberOf(const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::int64:
        return value.get_int64();
    case boost::json::kind::uint64:
        if (value.get_uint64() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value.get_uint64());
    case boost::json::kind::double_:
        return truncated(value.get_double());
    default:
        return std::nullopt;
    }
}

// The text of a scalar as the answer shows it: a text unchanged, a number in decimal (a
// real in its shortest form), a boolean as "true" or "false"; none for null or a missing
// key.
std::optional<QString> scalarText(const boost::json::value *value)
{
    if (!value)
        return std::nullopt;
    switch (value->kind()) {
    case boost::json::kind::string:
        return json::toQString(value->get_string());
    case boost::json::kind::int64:
        return QString::number(value->get_int64());
    case boost::json::kind::uint64:
        return QString::number(value->get_uint64());
    case boost::json::kind::double_:
        return shortestRealText(value->get_double());
    case boost::json::kind::bool_:
        return value->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

QString scalarTextOrEmpty(const boost::json::object &object, boost::json::string_view key)
{
    return scalarText(object.if_contains(key)).value_or(QString());
}

// A count of an answer ("deleted", "created"): 0 when the answer or the key is missing or
// null, and for a number that does not fit; json::JsonTypeError for any other value.
qint64 answerCount(const std::optional<boost::json::value> &answer, boost::json::string_view key)
{
    if (!answer || answer->is_null())
        return 0;
    const boost::json::value *count = json::objectValue(*answer).if_contains(key);
    if (!count || count->is_null())
        return 0;
    if (!count->is_number())
        throw json::JsonTypeError(std::string(key) + ": a number was expected");
    return numberOf(*count).value_or(0);
}

// A value of the "linked" map read as a whole number: a number truncated, anything else
// by its text form, 0 when that is no whole number.
qint64 linkMark(const boost::json::value &value)
{
    if (value.is_number())
        return numberOf(value).value_or(0);
    bool ok = false;
    const qint64 mark = scalarText(&value).value_or(QString()).toLongLong(&ok);
    return ok ? mark : 0;
}

// The ids marked 1 in the answer's "linked" object; keys that are no decimal number are
// left out.
QSet<qint64> linkedIds(const boost::json::object &answer)
{
    QSet<qint64> ids;
    const boost::json::value *linked = answer.if_contains("linked");
    if (!linked || !linked->is_object())
        return ids;
    for (const auto &entry : linked->get_object()) {
        if (linkMark(entry.value()) != 1)
            continue;
        bool ok = false;
        const qint64 id = json::toQString(entry.key()).toLongLong(&ok);
        if (ok)
            ids.insert(id);
    }
    return ids;
}

// The object elements of the "data" list of the answer's "items" page.
QList<boost::json::object> resourceItems(const boost::json::object &answer)
{
    QList<boost::json::object> items;
    const boost::json::value *page = answer.if_contains("items");
    if (!page || !page->is_object())
        return items;
    const boost::json::value *data = page->get_object().if_contains("data");
    if (!data || !data->is_array())
        return items;
    for (const boost::json::value &item : data->get_array()) {
        if (item.is_object())
            items.append(item.get_object());
    }
    return items;
}

// The present parts joined by " · ".
QString joined(const QStringList &parts)
{
    return parts.join(QStringLiteral(" · "));
}

CompetitionResource userRow(const boost::json::object &item)
{
    QStringList parts;
    if (const auto poste = scalarText(item.if_contains("poste")))
        parts.append(*poste);
    if (const auto age = scalarText(item.if_contains("age")))
        parts.append(*age + QStringLiteral(" ans"));
    CompetitionResource row;
    row.title = (scalarTextOrEmpty(item, "nom") + QLatin1Char(' ') + scalarTextOrEmpty(item, "prenoms")).trimmed();
    row.subtitle = joined(parts);
    row.image = json::readOptionalString(item, "avatar");
    return row;
}

CompetitionResource teamRow(const boost::json::object &item)
{
    QStringList parts;
    if (const auto lieu = scalarText(item.if_contains("lieu")))
        parts.append(*lieu);
    const boost::json::value *owner = item.if_contains("owner");
    if (owner && owner->is_object()) {
        parts.append(QStringLiteral("Resp. ") + scalarTextOrEmpty(owner->get_object(), "prenoms") + QLatin1Char(' ') +
                     scalarTextOrEmpty(owner->get_object(), "nom"));
    }
    CompetitionResource row;
    row.title = scalarTextOrEmpty(item, "nom");
    row.subtitle = joined(parts);
    row.image = json::readOptionalString(item, "logo");
    return row;
}

CompetitionResource fieldRow(const boost::json::object &item)
{
    CompetitionResource row;
    row.title = scalarTextOrEmpty(item, "nom_terrain");
    row.subtitle = json::readOptionalString(item, "lieu");
    row.image = json::readOptionalString(item, "photo");
    return row;
}

void addQuery(http::QueryParameters &query, const char *key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        query.append({QString::fromLatin1(key), *value});
}

QString competitionPath(qint64 id, const QString &rest)
{
    return ApiConstants::competitionById(id) + rest;
}

// The path of a resource type: the type text percent-encoded, so that it stays one
// segment whatever it holds.
QString resourcesPath(qint64 id, const QString &type)
{
    return competitionPath(id, QStringLiteral("/resources/") + QString::fromLatin1(QUrl::toPercentEncoding(type)));
}

QString selectionPath(qint64 competitionId, qint64 teamId, const QString &rest)
{
    return competitionPath(competitionId, QStringLiteral("/teams/%1/%2").arg(teamId).arg(rest));
}

} // namespace

QCoro::Task<QList<Competition>> CompetitionExtrasRepository::list(CompetitionListFilter filter)
{
    http::QueryParameters query;
    if (filter.statut)
        query.append({QStringLiteral("statut"), QString::number(*filter.statut)});
    addQuery(query, "categorie", filter.categorie);
    addQuery(query, "genre", filter.genre);
    addQuery(query, "nom", filter.nom);
    if (filter.mine)
        query.append({QStringLiteral("mine"), QStringLiteral("1")});
    query.append({QStringLiteral("per_page"), QStringLiteral("100")});

    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(QStringLiteral("/competitions"), query));
    ApiResponse<boost::json::value> answer = co_await fetching;
    auto converting = onWorker([answer = std::move(answer)] {
        QList<Competition> competitions;
        if (!answer.data || !answer.data->is_object())
            return competitions;
        const boost::json::value *data = answer.data->get_object().if_contains("data");
        if (!data || !data->is_array())
            return competitions;
        for (const boost::json::value &item : data->get_array()) {
            if (item.is_object())
                competitions.append(Competition::fromJson(item.get_object()));
        }
        return competitions;
    });
    co_return co_await converting;
}

QCoro::Task<Competition> CompetitionExtrasRepository::save(std::optional<qint64> id, CompetitionDraft draft)
{
    const boost::json::object body{{"nom", json::toJsonValue(draft.nom)},
                                   {"description", json::toJsonValue(draft.description)},
                                   {"categorie", json::toJsonValue(draft.categorie)},
                                   {"genre", json::toJsonValue(draft.genre)},
                                   {"date_debut", json::toJsonValue(draft.dateDebut)},
                                   {"heure_debut", json::toJsonValue(draft.heureDebut)},
                                   {"saison", json::toJsonValue(draft.saison)}};
    auto saving = transportErrorsAsFailures(id ? m_api.put<boost::json::value>(ApiConstants::competitionById(*id), body)
                                               : m_api.post<boost::json::value>(QStringLiteral("/competitions"), body));
    const ApiResponse<boost::json::value> answer = co_await saving;
    if (!answer.data || answer.data->is_null())
        co_return Competition::fromJson(boost::json::object());
    co_return Competition::fromJson(json::objectValue(*answer.data));
}

QCoro::Task<> CompetitionExtrasRepository::uploadCover(qint64 id, QString filePath)
{
    http::MultipartForm form;
    form.addFile(QStringLiteral("photo"), filePath);
    auto uploading = transportErrorsAsFailures(
        m_api.uploadFile<boost::json::value>(competitionPath(id, QStringLiteral("/photo")), form));
    co_await uploading;
}

QCoro::Task<CompetitionOverview> CompetitionExtrasRepository::overview(qint64 id)
{
    auto fetching = getObject(competitionPath(id, QStringLiteral("/overview")));
    co_return CompetitionOverview::fromJson(co_await fetching);
}

QCoro::Task<> CompetitionExtrasRepository::registerTeam(qint64 id, qint64 teamId)
{
    const boost::json::object body{{"id_equipe", teamId}};
    auto registering = transportErrorsAsFailures(
        m_api.post<boost::json::value>(competitionPath(id, QStringLiteral("/register")), body));
    co_await registering;
}

QCoro::Task<> CompetitionExtrasRepository::setSelectionOpen(qint64 id, bool open)
{
    const boost::json::object body{{"selection", open ? 1 : 0}};
    auto switching = transportErrorsAsFailures(m_api.put<boost::json::value>(ApiConstants::competitionById(id), body));
    co_await switching;
}

QCoro::Task<qint64> CompetitionExtrasRepository::clearMatches(qint64 id)
{
    auto clearing = transportErrorsAsFailures(
        m_api.deleteResource<boost::json::value>(competitionPath(id, QStringLiteral("/matches"))));
    const ApiResponse<boost::json::value> answer = co_await clearing;
    co_return answerCount(answer.data, "deleted");
}

QCoro::Task<qint64> CompetitionExtrasRepository::schedule(qint64 id, ScheduleParams params)
{
    auto scheduling = transportErrorsAsFailures(
        m_api.post<boost::json::value>(competitionPath(id, QStringLiteral("/generate-fixtures")), params.toJson()));
    const ApiResponse<boost::json::value> answer = co_await scheduling;
    co_return answerCount(answer.data, "created");
}

QCoro::Task<QList<CompetitionResource>> CompetitionExtrasRepository::resources(qint64 id, QString type,
                                                                               ResourceFilter filter)
{
    http::QueryParameters query;
    addQuery(query, "nom", filter.nom);
    addQuery(query, "genre", filter.genre);
    addQuery(query, "poste", filter.poste);
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(resourcesPath(id, type), query));
    ApiResponse<boost::json::value> answer = co_await fetching;
    auto converting = onWorker([answer = std::move(answer), type] {
        if (!answer.data || answer.data->is_null())
            return resourceRows(type, boost::json::object());
        return resourceRows(type, json::objectValue(*answer.data));
    });
    co_return co_await converting;
}

QList<CompetitionResource> CompetitionExtrasRepository::resourceRows(const QString &type,
                                                                     const boost::json::object &answer)
{
    const QSet<qint64> linked = linkedIds(answer);
    const QList<boost::json::object> items = resourceItems(answer);
    QList<CompetitionResource> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const boost::json::object &item = items.at(i);
        try {
            CompetitionResource row = type == usersType ? userRow(item)
                : type == teamsType                     ? teamRow(item)
                                                        : fieldRow(item);
            row.id = json::readInt(item, "id");
            row.linked = linked.contains(row.id);
            rows.append(std::move(row));
        } catch (const json::JsonTypeError &error) {
            json::detail::rethrowUnder(error, json::detail::elementPath("items.data", i));
        }
    }
    return rows;
}

QCoro::Task<bool> CompetitionExtrasRepository::toggleResource(qint64 id, QString type, qint64 resourceId)
{
    auto toggling = transportErrorsAsFailures(
        m_api.post<boost::json::value>(resourcesPath(id, type) + QStringLiteral("/%1").arg(resourceId)));
    const ApiResponse<boost::json::value> answer = co_await toggling;
    if (!answer.data || !answer.data->is_object())
        co_return false;
    const boost::json::value *linked = answer.data->get_object().if_contains("linked");
    co_return linked && linked->is_bool() && linked->get_bool();
}

QCoro::Task<TeamSelectionInfo> CompetitionExtrasRepository::teamSelection(qint64 competitionId, qint64 teamId)
{
    auto fetching = getObject(selectionPath(competitionId, teamId, QStringLiteral("selections")));
    co_return TeamSelectionInfo::fromJson(co_await fetching);
}

QCoro::Task<> CompetitionExtrasRepository::setPlayerSelected(qint64 competitionId, qint64 teamId, qint64 userId,
                                                             bool selected)
{
    if (selected) {
        const boost::json::object body{{"id_utilisateur", userId}};
        auto adding = transportErrorsAsFailures(
            m_api.post<boost::json::value>(selectionPath(competitionId, teamId, QStringLiteral("selection")), body));
        co_await adding;
    } else {
        auto removing = transportErrorsAsFailures(m_api.deleteResource<boost::json::value>(
            selectionPath(competitionId, teamId, QStringLiteral("selection/%1").arg(userId))));
        co_await removing;
    }
}

QCoro::Task<QList<CompetitionStandings>> CompetitionExtrasRepository::standings()
{
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(QStringLiteral("/standings")));
    ApiResponse<boost::json::value> answer = co_await fetching;
    auto converting = onWorker([answer = std::move(answer)] {
        QList<CompetitionStandings> standings;
        if (!answer.data || answer.data->is_null())
            return standings;
        for (const boost::json::value &item : json::arrayValue(*answer.data)) {
            if (item.is_object())
                standings.append(CompetitionStandings::fromJson(item.get_object()));
        }
        return standings;
    });
    co_return co_await converting;
}

QCoro::Task<boost::json::object> CompetitionExtrasRepository::getObject(QString path)
{
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(std::move(path)));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    if (!answer.data || answer.data->is_null())
        co_return boost::json::object();
    co_return json::objectValue(*answer.data);
}

} // namespace kelza
