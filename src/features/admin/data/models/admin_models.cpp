/*
 * Turns the server's JSON into table rows, page counters and the dashboard, and writes the rows
 * and the dashboard back to JSON. Identifiers, texts and status codes go through the shared json
 * readers, whereas dashboard counts, amounts and coordinates go through the lenient helpers below,
 * which accept numbers sent as text. AdminDashboard::fromJson drives the readers of its sections,
 * and the team, competition and venue rows nest an AdminOwnerRef. Each toJson writes the keys its
 * fromJson reads, so a renamed key has to change in both.
 */
#include "features/admin/data/models/admin_models.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_writer.h"
#include "shared/utils/json_text_form.h"
#include "shared/utils/maps_search.h"
#include "shared/utils/person_name.h"

#include <QRegularExpression>

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

#include <cmath>
#include <limits>

namespace kelza {

namespace {

// A finite real that fits in 64 bits, truncated toward zero; none otherwise (converting a
// NaN, an infinity or 1e300 to an integer is undefined).
std::optional<qint64> adminTruncated(double number)
{
    // Truncating first is harmless: a NaN or an infinity stays one and is caught below. 12.9
    // becomes 12 and -2.7 becomes -2.
    const double truncated = std::trunc(number);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(truncated) || truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0)
        return std::nullopt;
    // The cast is defined only because of the range check above, which lets -2^63 through since it
    // is the smallest qint64.
    return qint64(truncated);
}

// A decimal real with an optional exponent, blanks around it allowed ("5,3", "nan" and
// "inf" are none); none when it is not finite.
std::optional<double> adminParsedReal(const QString &text)
{
    // Anchored, so the whole text must match: "5,3" is refused instead of being read as 5. "5.",
    // ".5" and "1e3" match, a lone "." does not, as each form needs a digit. Static, so that it is
    // built once.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral(R"([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)")));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    // The pattern has settled the form, so no success flag is needed. What remains is size:
    // "1e400" becomes an infinity and is refused next.
    const double number = trimmed.toDouble();
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// A decimal whole number, blanks around it and a sign allowed; none beyond 64 bits.
std::optional<qint64> adminParsedWhole(const QString &text)
{
    // "12.0" and "1e3" do not match here; adminToInt then tries them as reals.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Digits alone do not prove that the number fits: "9223372036854775808" matches the pattern
    // but clears the flag.
    const qint64 number = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// if_contains gives a null pointer for a missing key, so a missing member and a JSON null are
// treated alike.
bool adminIsNone(const boost::json::value *value)
{
    return !value || value->is_null();
}

// The caller must have checked that the value is a number, as to_number fails on other kinds.
// Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
std::optional<double> adminNumberAsReal(const boost::json::value &value)
{
    const double number = value.to_number<double>();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// Lenient integer: none gives 0; a number its integer part; anything else its text read
// as a whole number, else as a real truncated, else 0. 0 for what is not finite or does
// not fit in 64 bits.
qint64 adminToInt(const boost::json::value *value)
{
    if (adminIsNone(value))
        return 0;
    // The integer kinds are returned without passing through a double, which would round large
    // ones.
    if (value->is_int64())
        return value->get_int64();
    // A value above the qint64 maximum gives 0; a plain cast would turn 9223372036854775808 into a
    // negative number.
    if (value->is_uint64())
        return value->get_uint64() > quint64(std::numeric_limits<qint64>::max()) ? 0 : qint64(value->get_uint64());
    if (value->is_double())
        return adminTruncated(value->get_double()).value_or(0);
    // Whole numbers are tried before reals so that long ones keep all their digits. "42" gives 42,
    // " 12.9 " gives 12, "1e3" gives 1000 and "abc" gives 0. "9223372036854775808" fails as a
    // whole number, then as a truncated real, and ends as 0.
    const QString text = jsonTextForm(*value);
    if (const std::optional<qint64> whole = adminParsedWhole(text))
        return *whole;
    if (const std::optional<double> real = adminParsedReal(text))
        return adminTruncated(*real).value_or(0);
    return 0;
}

// Lenient real or none: none stays none; a number as a real; anything else its text read
// as a decimal real; none when that fails or is not finite.
std::optional<double> adminToDoubleOrNull(const boost::json::value *value)
{
    if (adminIsNone(value))
        return std::nullopt;
    if (value->is_number())
        return adminNumberAsReal(*value);
    // The text "5.35" gives 5.35; an empty text matches no number and gives none, not 0.
    return adminParsedReal(jsonTextForm(*value));
}

// Lenient real: as adminToDoubleOrNull, 0.0 for none.
double adminToDouble(const boost::json::value *value)
{
    return adminToDoubleOrNull(value).value_or(0.0);
}

// A missing key reaches adminToInt as a null pointer and so counts as 0. A count sent as "12" is
// read as 12.
qint64 adminCountAt(const boost::json::object &json, boost::json::string_view key)
{
    return adminToInt(json.if_contains(key));
}

// The counterpart of adminCountAt for amounts and averages: missing, null or unreadable gives 0.0.
double adminRealAt(const boost::json::object &json, boost::json::string_view key)
{
    return adminToDouble(json.if_contains(key));
}

// A list key: missing or null gives no rows; anything but an array of objects fails.
template<typename Reader>
auto adminListAt(const boost::json::object &json, boost::json::string_view key, Reader reader)
{
    // The decltype only names the list type that readRecordList returns, without calling it; the
    // braces-free construction then makes an empty list of that type.
    return json::readOptionalRecordList(json, key, reader)
        .value_or(decltype(json::readRecordList(json, key, reader))());
}

// Shared by the team, competition and venue rows, so that they write a missing owner in the same
// way.
boost::json::value adminOwnerOrNull(const std::optional<AdminOwnerRef> &owner)
{
    return json::recordOrNull(owner);
}

} // namespace

PageCounters PageCounters::fromJson(const boost::json::object &json, qsizetype rowCount)
{
    // The fallback is for a missing or null counter only. One that is present but unreadable goes
    // through adminToInt and becomes 0.
    const auto counter = [&json](boost::json::string_view key, qint64 fallback) {
        const boost::json::value *value = json.if_contains(key);
        return adminIsNone(value) ? fallback : adminToInt(value);
    };
    PageCounters counters;
    // For 6 rows and {"current_page": 2, "last_page": "4"} the result is page 2 of 4, with both
    // the total and the page size at 6. An answer without any counters reads as a single complete
    // page.
    counters.currentPage = counter("current_page", 1);
    counters.lastPage = counter("last_page", 1);
    counters.total = counter("total", rowCount);
    counters.perPage = counter("per_page", rowCount);
    return counters;
}

// The id is read without a fallback, while the names and the avatar may be absent.
AdminOwnerRef AdminOwnerRef::fromJson(const boost::json::object &json)
{
    AdminOwnerRef owner;
    owner.id = json::readInt(json, "id");
    owner.nom = json::readOptionalString(json, "nom");
    owner.prenoms = json::readOptionalString(json, "prenoms");
    owner.avatar = json::readOptionalString(json, "avatar");
    return owner;
}

// The four keys are written whether or not the optional members have a value.
boost::json::object AdminOwnerRef::toJson() const
{
    return {{"id", id},
            {"nom", json::toJsonValue(nom)},
            {"prenoms", json::toJsonValue(prenoms)},
            {"avatar", json::toJsonValue(avatar)}};
}

// Passes the family name first, then the first names, the same order as the other fullName methods
// here.
QString AdminOwnerRef::fullName() const
{
    return joinNames(nom, prenoms);
}

// Only the id is read without a fallback. A missing status counts as 1, and missing flags as not
// blocked and not an administrator, so readTarget gets false from a users table row that lacks
// "is_admin".
AdminUserRow AdminUserRow::fromJson(const boost::json::object &json)
{
    AdminUserRow row;
    row.id = json::readInt(json, "id");
    row.nom = json::readOptionalString(json, "nom");
    row.prenoms = json::readOptionalString(json, "prenoms");
    row.email = json::readOptionalString(json, "email");
    row.telephone = json::readOptionalString(json, "telephone");
    row.avatar = json::readOptionalString(json, "avatar");
    row.genre = json::readOptionalString(json, "genre");
    row.statut = json::readIntOr(json, "statut", 1);
    row.isBlocked = json::readBoolOr(json, "is_blocked", false);
    row.isAdmin = json::readBoolOr(json, "is_admin", false);
    row.poste = json::readOptionalString(json, "poste");
    row.categorie = json::readOptionalString(json, "categorie");
    row.equipe = json::readOptionalString(json, "equipe");
    // The team id and the age stay optional so that an unknown one is not mistaken for 0.
    row.idEquipe = json::readOptionalInt(json, "id_equipe");
    row.age = json::readOptionalInt(json, "age");
    row.dateInscription = json::readOptionalString(json, "date_inscription");
    return row;
}

// Status and flags are plain values here: what fromJson filled in for a missing key is written out
// like a value the server had sent.
boost::json::object AdminUserRow::toJson() const
{
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"prenoms", json::toJsonValue(prenoms)},
        {"email", json::toJsonValue(email)},
        {"telephone", json::toJsonValue(telephone)},
        {"avatar", json::toJsonValue(avatar)},
        {"genre", json::toJsonValue(genre)},
        {"statut", statut},
        {"is_blocked", isBlocked},
        {"is_admin", isAdmin},
        {"poste", json::toJsonValue(poste)},
        {"categorie", json::toJsonValue(categorie)},
        {"equipe", json::toJsonValue(equipe)},
        {"id_equipe", json::toJsonValue(idEquipe)},
        {"age", json::toJsonValue(age)},
        {"date_inscription", json::toJsonValue(dateInscription)},
    };
}

QString AdminUserRow::fullName() const
{
    return joinNames(nom, prenoms);
}

// The name has no fallback, unlike a user's names. A missing status counts as 1 and a missing
// member count as 0.
AdminTeamRow AdminTeamRow::fromJson(const boost::json::object &json)
{
    AdminTeamRow row;
    row.id = json::readInt(json, "id");
    row.nom = json::readString(json, "nom");
    row.lieu = json::readOptionalString(json, "lieu");
    row.logo = json::readOptionalString(json, "logo");
    row.statut = json::readIntOr(json, "statut", 1);
    row.membersCount = json::readIntOr(json, "members_count", 0);
    // An owner that is given is read by AdminOwnerRef::fromJson, so the rule that it needs an id
    // applies inside the row too.
    row.owner = json::readOptionalRecord(json, "owner", AdminOwnerRef::fromJson);
    return row;
}

boost::json::object AdminTeamRow::toJson() const
{
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"lieu", json::toJsonValue(lieu)},
        {"logo", json::toJsonValue(logo)},
        {"statut", statut},
        {"members_count", membersCount},
        {"owner", adminOwnerOrNull(owner)},
    };
}

// A missing status is 0 here, where users, teams and venues fall back to 1; recordTarget in the
// repository follows the same split and has to change along with it.
AdminCompetitionRow AdminCompetitionRow::fromJson(const boost::json::object &json)
{
    AdminCompetitionRow row;
    row.id = json::readInt(json, "id");
    row.nom = json::readString(json, "nom");
    row.description = json::readOptionalString(json, "description");
    row.categorie = json::readOptionalString(json, "categorie");
    row.genre = json::readOptionalString(json, "genre");
    row.saison = json::readOptionalString(json, "saison");
    row.dateDebut = json::readOptionalString(json, "date_debut");
    row.heureDebut = json::readOptionalString(json, "heure_debut");
    row.statut = json::readIntOr(json, "statut", 0);
    row.photo = json::readOptionalString(json, "photo");
    // Read leniently, unlike the match counts below: "37.5" gives 37.5, and a missing or
    // unreadable value gives 0.0.
    row.progression = adminRealAt(json, "progression");
    row.nomTerrain = json::readOptionalString(json, "nom_terrain");
    row.matchesCount = json::readIntOr(json, "matches_count", 0);
    row.matchesFinishedCount = json::readIntOr(json, "matches_finished_count", 0);
    row.owner = json::readOptionalRecord(json, "owner", AdminOwnerRef::fromJson);
    return row;
}

// The progression is written as a number even if it came as text.
boost::json::object AdminCompetitionRow::toJson() const
{
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"description", json::toJsonValue(description)},
        {"categorie", json::toJsonValue(categorie)},
        {"genre", json::toJsonValue(genre)},
        {"saison", json::toJsonValue(saison)},
        {"date_debut", json::toJsonValue(dateDebut)},
        {"heure_debut", json::toJsonValue(heureDebut)},
        {"statut", statut},
        {"photo", json::toJsonValue(photo)},
        {"progression", progression},
        {"nom_terrain", json::toJsonValue(nomTerrain)},
        {"matches_count", matchesCount},
        {"matches_finished_count", matchesFinishedCount},
        {"owner", adminOwnerOrNull(owner)},
    };
}

// The venue's name is under "nom_terrain", not "nom" as for teams and competitions.
AdminFieldRow AdminFieldRow::fromJson(const boost::json::object &json)
{
    AdminFieldRow row;
    row.id = json::readInt(json, "id");
    row.nomTerrain = json::readString(json, "nom_terrain");
    row.lieu = json::readOptionalString(json, "lieu");
    // Coordinates use the variant without a 0.0 fallback: 0, 0 is a real position, so an unknown
    // one has to stay absent. Text such as "5.35" is accepted.
    row.latitude = adminToDoubleOrNull(json.if_contains("latitude"));
    row.longitude = adminToDoubleOrNull(json.if_contains("longitude"));
    row.photo = json::readOptionalString(json, "photo");
    row.statut = json::readIntOr(json, "statut", 1);
    row.owner = json::readOptionalRecord(json, "owner", AdminOwnerRef::fromJson);
    return row;
}

boost::json::object AdminFieldRow::toJson() const
{
    return {
        {"id", id},
        {"nom_terrain", json::toJsonValue(nomTerrain)},
        {"lieu", json::toJsonValue(lieu)},
        {"latitude", json::toJsonValue(latitude)},
        {"longitude", json::toJsonValue(longitude)},
        {"photo", json::toJsonValue(photo)},
        {"statut", statut},
        {"owner", adminOwnerOrNull(owner)},
    };
}

// Hands over the optional coordinates together with the place and the name, leaving the choice
// between them to mapsSearchUrl.
QUrl AdminFieldRow::mapsUrl() const
{
    return mapsSearchUrl(latitude, longitude, lieu, nomTerrain);
}

// Each counter is read on its own, so a missing or unreadable one shows as 0 and does not spoil
// the other counters or the dashboard.
DashboardCounts DashboardCounts::fromJson(const boost::json::object &json)
{
    DashboardCounts counts;
    counts.users = adminCountAt(json, "users");
    counts.teams = adminCountAt(json, "teams");
    counts.fields = adminCountAt(json, "fields");
    counts.competitions = adminCountAt(json, "competitions");
    counts.matches = adminCountAt(json, "matches");
    counts.matchesPlayed = adminCountAt(json, "matches_played");
    counts.activities = adminCountAt(json, "activities");
    counts.goals = adminCountAt(json, "goals");
    counts.matchesToday = adminCountAt(json, "matches_today");
    counts.newUsersThisMonth = adminCountAt(json, "new_users_this_month");
    return counts;
}

boost::json::object DashboardCounts::toJson() const
{
    return {
        {"users", users},
        {"teams", teams},
        {"fields", fields},
        {"competitions", competitions},
        {"matches", matches},
        {"matches_played", matchesPlayed},
        {"activities", activities},
        {"goals", goals},
        {"matches_today", matchesToday},
        {"new_users_this_month", newUsersThisMonth},
    };
}

// Only the month has no fallback. The results are lenient counts: "3" gives 3 and null gives 0, so
// a month without matches needs no zeros from the server.
MonthlyResult MonthlyResult::fromJson(const boost::json::object &json)
{
    MonthlyResult result;
    result.month = json::readString(json, "month");
    result.homeWins = adminCountAt(json, "home_wins");
    result.draws = adminCountAt(json, "draws");
    result.awayWins = adminCountAt(json, "away_wins");
    result.goals = adminCountAt(json, "goals");
    // Read from its own key, not added up from wins and draws, so the figures may disagree if the
    // server's do.
    result.matches = adminCountAt(json, "matches");
    return result;
}

boost::json::object MonthlyResult::toJson() const
{
    return {
        {"month", json::toJsonValue(month)},
        {"home_wins", homeWins},
        {"draws", draws},
        {"away_wins", awayWins},
        {"goals", goals},
        {"matches", matches},
    };
}

WeekCount WeekCount::fromJson(const boost::json::object &json)
{
    // The braces fill the members by position, so the order of the values must follow their
    // declaration in the struct.
    return WeekCount{adminCountAt(json, "week"), adminCountAt(json, "matches")};
}

boost::json::object WeekCount::toJson() const
{
    return {{"week", week}, {"matches", matches}};
}

// Dates, such as the birth date and "depuis", are kept as the texts received; nothing here parses
// or checks them.
DashboardManager DashboardManager::fromJson(const boost::json::object &json)
{
    DashboardManager manager;
    manager.id = json::readInt(json, "id");
    manager.nom = json::readOptionalString(json, "nom");
    manager.prenoms = json::readOptionalString(json, "prenoms");
    manager.avatar = json::readOptionalString(json, "avatar");
    manager.genre = json::readOptionalString(json, "genre");
    manager.dateDeNaissance = json::readOptionalString(json, "date_de_naissance");
    manager.telephone = json::readOptionalString(json, "telephone");
    manager.poste = json::readOptionalString(json, "poste");
    manager.equipe = json::readOptionalString(json, "equipe");
    manager.depuis = json::readOptionalString(json, "depuis");
    return manager;
}

boost::json::object DashboardManager::toJson() const
{
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"prenoms", json::toJsonValue(prenoms)},
        {"avatar", json::toJsonValue(avatar)},
        {"genre", json::toJsonValue(genre)},
        {"date_de_naissance", json::toJsonValue(dateDeNaissance)},
        {"telephone", json::toJsonValue(telephone)},
        {"poste", json::toJsonValue(poste)},
        {"equipe", json::toJsonValue(equipe)},
        {"depuis", json::toJsonValue(depuis)},
    };
}

QString DashboardManager::fullName() const
{
    return joinNames(nom, prenoms);
}

// Both sides may be absent, so a display must cope with an event that lacks a name. A missing
// status counts as 0.
DashboardEvent DashboardEvent::fromJson(const boost::json::object &json)
{
    DashboardEvent event;
    event.id = json::readInt(json, "id");
    event.home = json::readOptionalString(json, "home");
    event.away = json::readOptionalString(json, "away");
    event.date = json::readOptionalString(json, "date");
    event.heure = json::readOptionalString(json, "heure");
    event.statut = json::readIntOr(json, "statut", 0);
    return event;
}

boost::json::object DashboardEvent::toJson() const
{
    return {
        {"id", id},
        {"home", json::toJsonValue(home)},
        {"away", json::toJsonValue(away)},
        {"date", json::toJsonValue(date)},
        {"heure", json::toJsonValue(heure)},
        {"statut", statut},
    };
}

// Belongs to admin_models, unlike most types here, so its users have to qualify the name as
// DashboardActivities::fromJson does.
admin_models::DashboardActivity admin_models::DashboardActivity::fromJson(const boost::json::object &json)
{
    DashboardActivity activity;
    activity.id = json::readInt(json, "id");
    activity.titre = json::readString(json, "titre");
    activity.lieu = json::readOptionalString(json, "lieu");
    activity.date = json::readOptionalString(json, "date");
    activity.heure = json::readOptionalString(json, "heure");
    // 0 is the fallback for the status in events, activities and tasks alike.
    activity.statut = json::readIntOr(json, "statut", 0);
    activity.equipe = json::readOptionalString(json, "equipe");
    return activity;
}

boost::json::object admin_models::DashboardActivity::toJson() const
{
    return {
        {"id", id},
        {"titre", json::toJsonValue(titre)},
        {"lieu", json::toJsonValue(lieu)},
        {"date", json::toJsonValue(date)},
        {"heure", json::toJsonValue(heure)},
        {"statut", statut},
        {"equipe", json::toJsonValue(equipe)},
    };
}

// The task's text has no fallback. The recipient comes as two flat keys, not as a nested record
// like the owner of a row.
admin_models::DashboardTask admin_models::DashboardTask::fromJson(const boost::json::object &json)
{
    DashboardTask task;
    task.id = json::readInt(json, "id");
    task.tache = json::readString(json, "tache");
    task.statut = json::readIntOr(json, "statut", 0);
    task.createdAt = json::readOptionalString(json, "created_at");
    task.nomDest = json::readOptionalString(json, "nom_dest");
    task.prenomsDest = json::readOptionalString(json, "prenoms_dest");
    return task;
}

boost::json::object admin_models::DashboardTask::toJson() const
{
    return {
        {"id", id},
        {"tache", json::toJsonValue(tache)},
        {"statut", statut},
        {"created_at", json::toJsonValue(createdAt)},
        {"nom_dest", json::toJsonValue(nomDest)},
        {"prenoms_dest", json::toJsonValue(prenomsDest)},
    };
}

// Joins the recipient's two names just as fullName does for a person's own.
QString admin_models::DashboardTask::recipient() const
{
    return joinNames(nomDest, prenomsDest);
}

// The average is lenient and falls back to 0.0, so a missing average looks the same as a real
// zero, while a missing age stays absent.
admin_models::TopPerformer admin_models::TopPerformer::fromJson(const boost::json::object &json)
{
    TopPerformer performer;
    performer.id = json::readInt(json, "id");
    performer.nom = json::readOptionalString(json, "nom");
    performer.prenoms = json::readOptionalString(json, "prenoms");
    performer.avatar = json::readOptionalString(json, "avatar");
    performer.moyenne = adminRealAt(json, "moyenne");
    performer.age = json::readOptionalInt(json, "age");
    return performer;
}

boost::json::object admin_models::TopPerformer::toJson() const
{
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"prenoms", json::toJsonValue(prenoms)},
        {"avatar", json::toJsonValue(avatar)},
        {"moyenne", moyenne},
        {"age", json::toJsonValue(age)},
    };
}

QString admin_models::TopPerformer::fullName() const
{
    return joinNames(nom, prenoms);
}

DashboardActivities DashboardActivities::fromJson(const boost::json::object &json)
{
    DashboardActivities activities;
    // A missing or null "items" gives an empty list, but a value of another kind is refused.
    activities.items = adminListAt(json, "items", admin_models::DashboardActivity::fromJson);
    // The two totals come from the server and are not counted from the items, so they may exceed
    // the length of the list.
    activities.finished = adminCountAt(json, "finished");
    activities.inProgress = adminCountAt(json, "in_progress");
    return activities;
}

boost::json::object DashboardActivities::toJson() const
{
    return {{"items", json::recordArray(items)}, {"finished", finished}, {"in_progress", inProgress}};
}

// Price and amount accept numbers sent as text: "2500.50" gives 2500.5. The identifier and the
// name have no fallback.
PlanStat PlanStat::fromJson(const boost::json::object &json)
{
    PlanStat stat;
    stat.id = json::readInt(json, "id");
    stat.nom = json::readString(json, "nom");
    stat.prix = adminRealAt(json, "prix");
    stat.count = adminCountAt(json, "count");
    // The amount is taken as sent, not computed as price times count.
    stat.montant = adminRealAt(json, "montant");
    return stat;
}

boost::json::object PlanStat::toJson() const
{
    return {{"id", id}, {"nom", json::toJsonValue(nom)}, {"prix", prix}, {"count", count}, {"montant", montant}};
}

PerfMonth PerfMonth::fromJson(const boost::json::object &json)
{
    // Filled by position, the month first and then the average, which is 0.0 when it is missing or
    // unreadable.
    return PerfMonth{json::readString(json, "month"), adminRealAt(json, "avg")};
}

boost::json::object PerfMonth::toJson() const
{
    return {{"month", json::toJsonValue(month)}, {"avg", avg}};
}

// "counts" is the one section read without a fallback. The lists may be missing or null and are
// then empty, but a list of the wrong kind or with a refused element fails the whole dashboard, as
// nothing is caught here.
AdminDashboard AdminDashboard::fromJson(const boost::json::object &json)
{
    AdminDashboard dashboard;
    dashboard.counts = json::readRecord(json, "counts", DashboardCounts::fromJson);
    dashboard.resultsByMonth = adminListAt(json, "results_by_month", MonthlyResult::fromJson);
    dashboard.matchesByWeek = adminListAt(json, "matches_by_week", WeekCount::fromJson);
    dashboard.matchesPlayedThisMonth = adminCountAt(json, "matches_played_this_month");
    dashboard.managers = adminListAt(json, "managers", DashboardManager::fromJson);
    dashboard.recentEvents = adminListAt(json, "recent_events", DashboardEvent::fromJson);
    // A missing section becomes a default-constructed one, so the pages need not test for its
    // presence.
    dashboard.activities =
        json::readOptionalRecord(json, "activities", DashboardActivities::fromJson).value_or(DashboardActivities());
    dashboard.tasks = adminListAt(json, "tasks", admin_models::DashboardTask::fromJson);
    dashboard.subscriptionsByPlan = adminListAt(json, "subscriptions_by_plan", PlanStat::fromJson);
    dashboard.performanceByMonth = adminListAt(json, "performance_by_month", PerfMonth::fromJson);
    dashboard.topPerformers = adminListAt(json, "top_performers", admin_models::TopPerformer::fromJson);
    return dashboard;
}

// Sections that were missing from the answer are written as well, since fromJson replaced them
// with empty ones and does not remember the difference.
boost::json::object AdminDashboard::toJson() const
{
    return {
        {"counts", counts.toJson()},
        {"results_by_month", json::recordArray(resultsByMonth)},
        {"matches_by_week", json::recordArray(matchesByWeek)},
        {"matches_played_this_month", matchesPlayedThisMonth},
        {"managers", json::recordArray(managers)},
        {"recent_events", json::recordArray(recentEvents)},
        {"activities", activities.toJson()},
        {"tasks", json::recordArray(tasks)},
        {"subscriptions_by_plan", json::recordArray(subscriptionsByPlan)},
        {"performance_by_month", json::recordArray(performanceByMonth)},
        {"top_performers", json::recordArray(topPerformers)},
    };
}

} // namespace kelza
