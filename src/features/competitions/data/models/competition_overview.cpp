#include "features/competitions/data/models/competition_overview.h"

#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/real_text.h"

#include <boost/json/object.hpp>

#include <cmath>
#include <limits>

namespace kelza {

namespace {

// The five readers of these answers. They never throw and keep this file's own rules;
// other answers (the match overview, the photos) have readers of their own.

// Text: none for a missing key or null; a text unchanged (an empty one stays empty), an
// integer in decimal, a real in its shortest text keeping ".0", a boolean as "true" or
// "false", a list or an object as its JSON text.
std::optional<QString> textOf(const boost::json::value *value)
{
    if (!value)
        return std::nullopt;
    switch (value->kind()) {
    case boost::json::kind::null:
        return std::nullopt;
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
    case boost::json::kind::array:
    case boost::json::kind::object:
        return json::serializeJsonToString(*value);
    }
    return std::nullopt;
}

std::optional<QString> textOf(const boost::json::object &json, boost::json::string_view key)
{
    return textOf(json.if_contains(key));
}

QString textOrEmpty(const boost::json::object &json, boost::json::string_view key)
{
    return textOf(json, key).value_or(QString());
}

// A real truncated toward zero; 0 when it is not finite or does not fit in 64 bits
// (converting such a value to an integer would be undefined).
qint64 truncatedOrZero(double number)
{
    const double truncated = std::trunc(number);
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(truncated) || truncated < -limit || truncated >= limit)
        return 0;
    return qint64(truncated);
}

// Whole number: a number truncated toward zero; a text read as a whole number, failing
// that as a real truncated toward zero; 0 for anything else.
qint64 wholeOf(const boost::json::value *value)
{
    if (!value)
        return 0;
    switch (value->kind()) {
    case boost::json::kind::int64:
        return value->get_int64();
    case boost::json::kind::uint64:
        return value->get_uint64() > quint64(std::numeric_limits<qint64>::max()) ? 0 : qint64(value->get_uint64());
    case boost::json::kind::double_:
        return truncatedOrZero(value->get_double());
    case boost::json::kind::string: {
        const QString text = json::toQString(value->get_string()).trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        const double real = text.toDouble(&ok);
        return ok ? truncatedOrZero(real) : 0;
    }
    default:
        return 0;
    }
}

qint64 wholeOf(const boost::json::object &json, boost::json::string_view key)
{
    return wholeOf(json.if_contains(key));
}

// None for a missing key or null, the whole number otherwise.
std::optional<qint64> optionalWholeOf(const boost::json::object &json, boost::json::string_view key)
{
    const boost::json::value *value = json.if_contains(key);
    if (!value || value->is_null())
        return std::nullopt;
    return wholeOf(value);
}

// Real: a number; a text read as a real; 0 for anything else and for a value that is not
// finite.
double realOf(const boost::json::object &json, boost::json::string_view key)
{
    const boost::json::value *value = json.if_contains(key);
    if (!value)
        return 0;
    double real = 0;
    switch (value->kind()) {
    case boost::json::kind::int64:
        real = double(value->get_int64());
        break;
    case boost::json::kind::uint64:
        real = double(value->get_uint64());
        break;
    case boost::json::kind::double_:
        real = value->get_double();
        break;
    case boost::json::kind::string: {
        bool ok = false;
        real = json::toQString(value->get_string()).trimmed().toDouble(&ok);
        if (!ok)
            return 0;
        break;
    }
    default:
        return 0;
    }
    return std::isfinite(real) ? real : 0;
}

// Object: the object under the key, an empty one for anything else.
const boost::json::object &objectOf(const boost::json::object &json, boost::json::string_view key)
{
    static const boost::json::object empty;
    const boost::json::value *value = json.if_contains(key);
    return value && value->is_object() ? value->get_object() : empty;
}

// List: the object elements of the list under the key, in order, each read by `reader`;
// elements of other kinds are skipped, anything but a list gives an empty list. A reader
// that throws (a strict one) is named with the element's place.
template<typename Reader>
auto objectsOf(const boost::json::object &json, boost::json::string_view key, Reader reader)
    -> QList<decltype(reader(std::declval<const boost::json::object &>()))>
{
    QList<decltype(reader(std::declval<const boost::json::object &>()))> records;
    const boost::json::value *value = json.if_contains(key);
    if (!value || !value->is_array())
        return records;
    const boost::json::array &elements = value->get_array();
    for (std::size_t index = 0; index < elements.size(); ++index) {
        if (!elements[index].is_object())
            continue;
        try {
            records.append(reader(elements[index].get_object()));
        } catch (const json::JsonTypeError &error) {
            json::detail::rethrowUnder(error, json::detail::elementPath(key, qsizetype(index)));
        }
    }
    return records;
}

// nom, one blank, prenoms, the whole trimmed (surname first).
QString surnameFirst(const boost::json::object &person)
{
    return (textOrEmpty(person, "nom") + u' ' + textOrEmpty(person, "prenoms")).trimmed();
}

} // namespace

CompetitionStats CompetitionStats::fromJson(const boost::json::object &json)
{
    CompetitionStats stats;
    stats.equipesParticipantes = wholeOf(json, "equipes_participantes");
    stats.nbMatchs = wholeOf(json, "nb_matchs");
    stats.enCours = wholeOf(json, "en_cours");
    stats.termines = wholeOf(json, "termines");
    stats.futurs = wholeOf(json, "futurs");
    stats.buts = wholeOf(json, "buts");
    stats.passes = wholeOf(json, "passes");
    stats.CJ = wholeOf(json, "CJ");
    stats.CR = wholeOf(json, "CR");
    return stats;
}

StandingRow StandingRow::fromJson(const boost::json::object &json)
{
    StandingRow row;
    row.id = wholeOf(json, "id");
    row.nom = textOrEmpty(json, "nom");
    row.logo = textOf(json, "logo");
    row.matchsJoues = wholeOf(json, "matchs_joues");
    row.nbMatchs = wholeOf(json, "nb_matchs");
    row.victoire = wholeOf(json, "victoire");
    row.nul = wholeOf(json, "nul");
    row.defaite = wholeOf(json, "defaite");
    row.butsPour = wholeOf(json, "buts_pour");
    row.butsContre = wholeOf(json, "buts_contre");
    row.differenceButs = wholeOf(json, "difference_buts");
    row.points = wholeOf(json, "points");
    row.progression = realOf(json, "progression");
    return row;
}

CompetitionParticipant CompetitionParticipant::fromJson(const boost::json::object &json)
{
    CompetitionParticipant participant;
    participant.id = wholeOf(json, "id");
    participant.nom = textOrEmpty(json, "nom");
    participant.prenoms = textOrEmpty(json, "prenoms");
    participant.avatar = textOf(json, "avatar");
    participant.poste = textOf(json, "poste");
    participant.age = optionalWholeOf(json, "age");
    return participant;
}

PlayerRank PlayerRank::fromJson(const boost::json::object &json)
{
    const boost::json::object &player = objectOf(json, "player");
    const boost::json::object &team = objectOf(json, "team");
    PlayerRank rank;
    rank.name = surnameFirst(player);
    rank.avatar = textOf(player, "avatar");
    rank.teamName = textOrEmpty(team, "nom");
    rank.teamLogo = textOf(team, "logo");
    rank.buts = wholeOf(json, "buts");
    rank.passes = wholeOf(json, "passes");
    rank.CJ = wholeOf(json, "CJ");
    rank.CR = wholeOf(json, "CR");
    return rank;
}

CompetitionStandings CompetitionStandings::fromJson(const boost::json::object &json)
{
    CompetitionStandings standings;
    standings.idCompetition = wholeOf(json, "id_competition");
    standings.nom = textOrEmpty(json, "nom");
    standings.saison = textOf(json, "saison");
    standings.photo = textOf(json, "photo");
    standings.classement = objectsOf(json, "classement", StandingRow::fromJson);
    return standings;
}

TeamSelectionPlayer TeamSelectionPlayer::fromJson(const boost::json::object &json)
{
    TeamSelectionPlayer player;
    player.id = wholeOf(json, "id");
    player.name = surnameFirst(json);
    player.avatar = textOf(json, "avatar");
    player.poste = textOf(json, "poste");
    player.age = optionalWholeOf(json, "age");
    player.statut = wholeOf(json, "statut");
    return player;
}

TeamSelectionInfo TeamSelectionInfo::fromJson(const boost::json::object &json)
{
    const boost::json::object &team = objectOf(json, "team");
    const boost::json::object &responsable = objectOf(json, "responsable");
    const boost::json::object &competition = objectOf(json, "competition");
    TeamSelectionInfo info;
    info.teamName = textOrEmpty(team, "nom");
    info.teamLogo = textOf(team, "logo");
    info.teamLieu = textOf(team, "lieu");
    info.responsableName = surnameFirst(responsable);
    info.responsableTelephone = textOf(responsable, "telephone");
    info.responsableEmail = textOf(responsable, "email");
    info.competitionName = textOrEmpty(competition, "nom");
    info.selectionOpen = wholeOf(competition, "selection") != 0;
    const boost::json::value *isOwner = json.if_contains("is_owner");
    info.isOwner = isOwner && isOwner->is_bool() && isOwner->get_bool();
    info.joueurs = objectsOf(json, "joueurs", TeamSelectionPlayer::fromJson);
    return info;
}

boost::json::object ScheduleParams::toJson() const
{
    boost::json::array days;
    for (const QString &day : joursOuvrables)
        days.push_back(json::toJsonValue(day));
    return {
        {"jours_ouvrables", std::move(days)},
        {"heures_preferables",
         boost::json::object{
             {"matin", json::toJsonValue(matin)},
             {"midi", json::toJsonValue(midi)},
             {"soir", json::toJsonValue(soir)},
         }},
        {"matchs_semaine", matchsSemaine},
        {"fois_jour", foisJour},
        {"date_debut", json::toJsonValue(dateDebut)},
    };
}

CompetitionOverview CompetitionOverview::fromJson(const boost::json::object &json)
{
    CompetitionOverview overview;
    try {
        overview.competition = Competition::fromJson(objectOf(json, "competition"));
    } catch (const json::JsonTypeError &error) {
        json::detail::rethrowUnder(error, json::detail::keyPath("competition"));
    }
    overview.statistiques = CompetitionStats::fromJson(objectOf(json, "statistiques"));
    overview.progression = realOf(json, "progression");
    overview.classement = objectsOf(json, "classement", StandingRow::fromJson);
    overview.matchs = objectsOf(json, "matchs", MatchGame::fromJson);
    overview.terrains = objectsOf(json, "terrains", MatchFieldRef::fromJson);
    overview.participants = objectsOf(json, "participants", CompetitionParticipant::fromJson);
    overview.joueurs = objectsOf(json, "joueurs", PlayerRank::fromJson);
    overview.followers = objectsOf(json, "followers", GamePlayerRef::fromJson);
    return overview;
}

} // namespace kelza
