#pragma once

#include "platform/json/json_reader.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <boost/json/object.hpp>

#include <optional>

// The records of the administration tables and dashboard, as the server's administration
// endpoints answer them. Read strictly (json::JsonTypeError for a required key missing or
// null, or a value of another JSON type) except the values this file reads leniently: the
// page counters, the competitions' progression, the venues' coordinates and the
// dashboard's counts and reals, which never fail. Every writer emits every key in the
// reader's order, absent values as null. Every name here puts "nom" first.
namespace kelza {

// The page counters of a server list; defaults for the rows read.
struct PageCounters
{
    qint64 currentPage = 1;
    qint64 lastPage = 1;
    qint64 total = 0;
    qint64 perPage = 0;

    // "current_page" and "last_page" 1 when missing or null, "total" and "per_page" the
    // number of rows read; otherwise read leniently.
    static PageCounters fromJson(const boost::json::object &json, qsizetype rowCount);

    bool operator==(const PageCounters &) const = default;
};

// One page of an administration list, read from the top level of the server's answer.
template<typename T>
struct PagedResult
{
    QList<T> data;
    qint64 currentPage = 1;
    qint64 lastPage = 1;
    qint64 total = 0;
    qint64 perPage = 0;

    // "data" missing or null gives no rows; anything but an array, or an element that is
    // not an object or that `reader` refuses, fails the whole page.
    template<typename Reader>
    static PagedResult fromJson(const boost::json::object &json, Reader &&reader)
    {
        PagedResult page;
        if (const boost::json::array *rows = json::readOptionalArray(json, "data"))
            page.data = json::readRecordList(*rows, "data", reader);
        const PageCounters counters = PageCounters::fromJson(json, page.data.size());
        page.currentPage = counters.currentPage;
        page.lastPage = counters.lastPage;
        page.total = counters.total;
        page.perPage = counters.perPage;
        return page;
    }

    bool operator==(const PagedResult &) const = default;
};

// The owner of a team, competition or venue.
struct AdminOwnerRef
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    std::optional<QString> avatar;

    static AdminOwnerRef fromJson(const boost::json::object &json);
    // Exactly "id", "nom", "prenoms", "avatar".
    boost::json::object toJson() const;
    // nom then prenoms.
    QString fullName() const;

    bool operator==(const AdminOwnerRef &) const = default;
};

struct AdminUserRow
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    std::optional<QString> email;
    std::optional<QString> telephone;
    std::optional<QString> avatar;
    std::optional<QString> genre;
    qint64 statut = 1;
    bool isBlocked = false;
    bool isAdmin = false;
    std::optional<QString> poste;
    std::optional<QString> categorie;
    // The team's name.
    std::optional<QString> equipe;
    std::optional<qint64> idEquipe;
    std::optional<qint64> age;
    std::optional<QString> dateInscription;

    static AdminUserRow fromJson(const boost::json::object &json);
    boost::json::object toJson() const;
    // nom then prenoms.
    QString fullName() const;

    bool operator==(const AdminUserRow &) const = default;
};

struct AdminTeamRow
{
    qint64 id = 0;
    QString nom;
    std::optional<QString> lieu;
    std::optional<QString> logo;
    qint64 statut = 1;
    qint64 membersCount = 0;
    std::optional<AdminOwnerRef> owner;

    static AdminTeamRow fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const AdminTeamRow &) const = default;
};

struct AdminCompetitionRow
{
    qint64 id = 0;
    QString nom;
    std::optional<QString> description;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    std::optional<QString> saison;
    std::optional<QString> dateDebut;
    std::optional<QString> heureDebut;
    // 0 (to come) when missing, unlike the other rows.
    qint64 statut = 0;
    std::optional<QString> photo;
    double progression = 0.0;
    std::optional<QString> nomTerrain;
    qint64 matchesCount = 0;
    qint64 matchesFinishedCount = 0;
    std::optional<AdminOwnerRef> owner;

    static AdminCompetitionRow fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const AdminCompetitionRow &) const = default;
};

struct AdminFieldRow
{
    qint64 id = 0;
    QString nomTerrain;
    std::optional<QString> lieu;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> photo;
    qint64 statut = 1;
    std::optional<AdminOwnerRef> owner;

    static AdminFieldRow fromJson(const boost::json::object &json);
    boost::json::object toJson() const;
    // The web maps search of the venue (the rule of the venues' own link).
    QUrl mapsUrl() const;

    bool operator==(const AdminFieldRow &) const = default;
};

// The platform's key figures.
struct DashboardCounts
{
    qint64 users = 0;
    qint64 teams = 0;
    qint64 fields = 0;
    qint64 competitions = 0;
    qint64 matches = 0;
    qint64 matchesPlayed = 0;
    qint64 activities = 0;
    qint64 goals = 0;
    qint64 matchesToday = 0;
    qint64 newUsersThisMonth = 0;

    static DashboardCounts fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const DashboardCounts &) const = default;
};

struct MonthlyResult
{
    QString month;
    qint64 homeWins = 0;
    qint64 draws = 0;
    qint64 awayWins = 0;
    qint64 goals = 0;
    qint64 matches = 0;

    static MonthlyResult fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const MonthlyResult &) const = default;
};

struct WeekCount
{
    qint64 week = 0;
    qint64 matches = 0;

    static WeekCount fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const WeekCount &) const = default;
};

// A club manager.
struct DashboardManager
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    std::optional<QString> avatar;
    std::optional<QString> genre;
    std::optional<QString> dateDeNaissance;
    std::optional<QString> telephone;
    std::optional<QString> poste;
    std::optional<QString> equipe;
    std::optional<QString> depuis;

    static DashboardManager fromJson(const boost::json::object &json);
    boost::json::object toJson() const;
    // nom then prenoms.
    QString fullName() const;

    bool operator==(const DashboardManager &) const = default;
};

// A recent match.
struct DashboardEvent
{
    qint64 id = 0;
    std::optional<QString> home;
    std::optional<QString> away;
    std::optional<QString> date;
    std::optional<QString> heure;
    // 0 (to come) when missing.
    qint64 statut = 0;

    static DashboardEvent fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const DashboardEvent &) const = default;
};

// Not the team dashboard's records of the same names.
namespace admin_models {

struct DashboardActivity
{
    qint64 id = 0;
    QString titre;
    std::optional<QString> lieu;
    std::optional<QString> date;
    std::optional<QString> heure;
    qint64 statut = 0;
    std::optional<QString> equipe;

    static DashboardActivity fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const DashboardActivity &) const = default;
};

struct DashboardTask
{
    qint64 id = 0;
    QString tache;
    qint64 statut = 0;
    std::optional<QString> createdAt;
    std::optional<QString> nomDest;
    std::optional<QString> prenomsDest;

    static DashboardTask fromJson(const boost::json::object &json);
    boost::json::object toJson() const;
    // nom_dest then prenoms_dest.
    QString recipient() const;

    bool operator==(const DashboardTask &) const = default;
};

struct TopPerformer
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    std::optional<QString> avatar;
    double moyenne = 0.0;
    // Must be a number when present.
    std::optional<qint64> age;

    static TopPerformer fromJson(const boost::json::object &json);
    boost::json::object toJson() const;
    // nom then prenoms.
    QString fullName() const;

    bool operator==(const TopPerformer &) const = default;
};

} // namespace admin_models

struct DashboardActivities
{
    QList<admin_models::DashboardActivity> items;
    qint64 finished = 0;
    qint64 inProgress = 0;

    static DashboardActivities fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const DashboardActivities &) const = default;
};

// The subscriptions of one plan.
struct PlanStat
{
    qint64 id = 0;
    QString nom;
    double prix = 0.0;
    qint64 count = 0;
    double montant = 0.0;

    static PlanStat fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const PlanStat &) const = default;
};

struct PerfMonth
{
    QString month;
    double avg = 0.0;

    static PerfMonth fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const PerfMonth &) const = default;
};

// The administration dashboard. "counts" is required; a list key missing or null gives
// an empty list but any other kind fails; "activities" missing or null gives an empty
// block.
struct AdminDashboard
{
    DashboardCounts counts;
    QList<MonthlyResult> resultsByMonth;
    QList<WeekCount> matchesByWeek;
    qint64 matchesPlayedThisMonth = 0;
    QList<DashboardManager> managers;
    QList<DashboardEvent> recentEvents;
    DashboardActivities activities;
    QList<admin_models::DashboardTask> tasks;
    QList<PlanStat> subscriptionsByPlan;
    QList<PerfMonth> performanceByMonth;
    QList<admin_models::TopPerformer> topPerformers;

    static AdminDashboard fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    bool operator==(const AdminDashboard &) const = default;
};

} // namespace kelza
