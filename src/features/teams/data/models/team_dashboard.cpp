/*
 * Builds the dashboard records from the server's JSON, or a reduced dashboard from a team's match
 * record. The top-level reader goes through the sections and gives each list to one shared helper,
 * which applies the row type's reader to every element. Missing counts become 0 and missing lists
 * become empty, while values whose absence matters, such as a score or an age, stay unset. The
 * statistics section is the strict exception: a value of the wrong kind there throws instead of
 * falling back.
 */
#include "features/teams/data/models/team_dashboard.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/models/birth_date.h"
#include "shared/utils/french_dates.h"
#include "shared/utils/lenient_json.h"
#include "shared/utils/person_name.h"

#include <boost/json/object.hpp>

#include <algorithm>

namespace kelza {

namespace {

qint64 countAt(const boost::json::object &json, boost::json::string_view key)
{
    return lenient::asInt(json, key).value_or(0);
}

// The records of a list key; anything but a list reads as none.
template<typename Reader>
auto listAt(const boost::json::object &json, boost::json::string_view key, Reader &&reader)
{
    using Record = decltype(reader(std::declval<const boost::json::object &>()));
    // The record type is deduced from what the reader returns, so the empty list and the filled
    // one have the same type. The key is also passed on to the list reader along with the array.
    const boost::json::array *list = lenient::arrayAt(json, key);
    if (!list)
        return QList<Record>();
    return json::readRecordList(*list, key, std::forward<Reader>(reader));
}

// "prenoms nom" of an object, null or empty parts left out.
QString namesOf(const boost::json::object &json)
{
    return joinNames(lenient::asStr(json, "prenoms"), lenient::asStr(json, "nom"));
}

// Nested lists of pairs keep the order in which the keys arrive, which a QMap would replace by
// sorted order. For {"M": {"U15": 3, "U17": "x"}, "F": null} the result is one row, M, with U15 at
// 3 and U17 at 0. A gender whose value is an empty object still gets a row, with no categories.
CategoryMatrix matrixOf(const boost::json::object &json)
{
    CategoryMatrix matrix;
    const boost::json::object *genders = lenient::objectAt(json, "category_matrix");
    if (!genders)
        return matrix;
    for (const boost::json::key_value_pair &gender : *genders) {
        const boost::json::object *categories = gender.value().if_object();
        if (!categories)
            continue;
        QList<QPair<QString, qint64>> counts;
        for (const boost::json::key_value_pair &category : *categories)
            counts.append({json::toQString(category.key()), lenient::asInt(&category.value()).value_or(0)});
        matrix.append({json::toQString(gender.key()), counts});
    }
    return matrix;
}

} // namespace

DashboardStats DashboardStats::fromJson(const boost::json::object &json)
{
    DashboardStats stats;
    stats.matchesPlayed = countAt(json, "matches_played");
    stats.wins = countAt(json, "wins");
    stats.draws = countAt(json, "draws");
    stats.defeats = countAt(json, "defeats");
    stats.goalsScored = countAt(json, "goals_scored");
    stats.goalsConceded = countAt(json, "goals_conceded");
    stats.shotsOnTarget = countAt(json, "shots_on_target");
    stats.yellowCards = countAt(json, "yellow_cards");
    stats.corners = countAt(json, "corners");
    stats.averageGoals = lenient::asDouble(json, "average_goals").value_or(0.0);
    stats.points = countAt(json, "points");
    return stats;
}

MonthResult MonthResult::fromJson(const boost::json::object &json)
{
    MonthResult result;
    result.month = lenient::asStr(json, "month").value_or(QString());
    result.wins = countAt(json, "wins");
    result.draws = countAt(json, "draws");
    result.defeats = countAt(json, "defeats");
    result.goals = countAt(json, "goals");
    return result;
}

QString MonthResult::shortLabel() const
{
    int number = 1;
    // The month digits sit at positions 5 and 6 of "YYYY-MM", hence the minimum length of 7.
    // "2024-03" gives 3; "2024-3" has six characters and stays at 1. Digits that parse but are out
    // of range are clamped below: "2024-13" gives 12 and "2024-00" gives 1.
    if (month.size() >= 7) {
        bool ok = false;
        const int parsed = month.mid(5, 2).toInt(&ok);
        if (ok)
            number = parsed;
    }
    return french_dates::chartMonthLabel(std::clamp(number, 1, 12));
}

MiniTeam MiniTeam::fromJson(const boost::json::object &json)
{
    // Positional initialization: the values must follow the order in which the fields are
    // declared.
    return {countAt(json, "id"), lenient::asStr(json, "nom").value_or(QStringLiteral("—"))};
}

RecentMatch RecentMatch::fromJson(const boost::json::object &json)
{
    RecentMatch match;
    match.id = countAt(json, "id");
    match.dateDebut = lenient::asStr(json, "date_debut");
    match.heureDebut = lenient::asStr(json, "heure_debut");
    if (const boost::json::object *home = lenient::objectAt(json, "home"))
        match.home = MiniTeam::fromJson(*home);
    if (const boost::json::object *away = lenient::objectAt(json, "away"))
        match.away = MiniTeam::fromJson(*away);
    // Goals stay unset when they can't be read, instead of becoming 0, so a match without a score
    // can be told from a goalless one.
    match.homeGoals = lenient::asInt(json, "home_goals");
    match.awayGoals = lenient::asInt(json, "away_goals");
    return match;
}

namespace team_dashboard {

DashboardActivity DashboardActivity::fromJson(const boost::json::object &json)
{
    return {countAt(json, "id"), lenient::asStr(json, "titre").value_or(QString()), lenient::asStr(json, "lieu"),
            lenient::asStr(json, "date"), lenient::asStr(json, "heure")};
}

DashboardTask DashboardTask::fromJson(const boost::json::object &json)
{
    DashboardTask task;
    task.id = countAt(json, "id");
    task.tache = lenient::asStr(json, "tache").value_or(QString());
    task.statut = countAt(json, "statut");
    // An owner object without any name still sets the field, to an empty string; only a missing
    // owner leaves it unset.
    if (const boost::json::object *owner = lenient::objectAt(json, "owner"))
        task.ownerName = namesOf(*owner);
    task.createdAt = lenient::asStr(json, "created_at");
    return task;
}

TopPerformer TopPerformer::fromJson(const boost::json::object &json, QDate today)
{
    TopPerformer performer;
    performer.id = countAt(json, "id");
    performer.name = namesOf(json);
    performer.avatar = lenient::asStr(json, "avatar");
    // The age is set only when the text is present and parses as a date. It is counted up to the
    // date passed in, so a fixed date gives a repeatable result.
    if (const std::optional<QString> born = lenient::asStr(json, "date_de_naissance")) {
        if (const std::optional<QDate> birth = parseBirthDate(*born))
            performer.age = wholeYearsBetween(*birth, today);
    }
    performer.moyenne = lenient::asDouble(json, "moyenne").value_or(0.0);
    return performer;
}

} // namespace team_dashboard

TeamDashboard TeamDashboard::fromJson(const boost::json::object &json)
{
    TeamDashboard dashboard;
    // Missing and null are sorted out first because the record reader throws on anything but an
    // object. Both leave the statistics at their zero defaults.
    const boost::json::value *statistics = json.if_contains("statistics");
    if (statistics && !statistics->is_null())
        dashboard.statistics = json::readRecord(json, "statistics", DashboardStats::fromJson);
    dashboard.resultsByMonth = listAt(json, "results_by_month", MonthResult::fromJson);
    dashboard.recentMatches = listAt(json, "recent_matches", RecentMatch::fromJson);
    static const boost::json::object noActivities;
    const boost::json::object *activities = lenient::objectAt(json, "activities");
    if (!activities)
        activities = &noActivities;
    dashboard.finished = countAt(*activities, "finished");
    dashboard.ongoing = countAt(*activities, "ongoing");
    dashboard.activities = listAt(*activities, "items", team_dashboard::DashboardActivity::fromJson);
    dashboard.tasks = listAt(json, "tasks", team_dashboard::DashboardTask::fromJson);
    dashboard.categoryMatrix = matrixOf(json);
    // The reader has a second parameter with a default, today's date. Default arguments are lost
    // when a function is passed as a pointer, so the lambda makes the call with one argument.
    dashboard.topPerformers = listAt(json, "top_performers", [](const boost::json::object &performer) {
        return team_dashboard::TopPerformer::fromJson(performer);
    });
    return dashboard;
}

TeamDashboard TeamDashboard::fromStatistics(const TeamStatistics &statistics)
{
    // The average isn't derived from the totals: 10 matches with 25 goals still show 0.0. The
    // member count of the source has no counterpart here and is dropped.
    TeamDashboard dashboard;
    dashboard.statistics.matchesPlayed = statistics.totalMatches;
    dashboard.statistics.wins = statistics.wins;
    dashboard.statistics.draws = statistics.draws;
    dashboard.statistics.defeats = statistics.defeats;
    dashboard.statistics.goalsScored = statistics.goalsScored;
    dashboard.statistics.goalsConceded = statistics.goalsConceded;
    dashboard.statistics.points = statistics.points;
    return dashboard;
}

} // namespace kelza
