#pragma once

#include "features/teams/data/models/team_statistics.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

// The read-only summary of one team that the server computes ("/teams/{id}/dashboard").
// Read leniently; never sent back nor cached. Reading throws json::JsonTypeError only
// when "statistics" is neither null nor an object, or when a list holds an element
// that is not an object.
namespace kelza {

struct DashboardStats
{
    qint64 matchesPlayed = 0;
    qint64 wins = 0;
    qint64 draws = 0;
    qint64 defeats = 0;
    qint64 goalsScored = 0;
    qint64 goalsConceded = 0;
    qint64 shotsOnTarget = 0;
    qint64 yellowCards = 0;
    qint64 corners = 0;
    double averageGoals = 0.0;
    qint64 points = 0;

    static DashboardStats fromJson(const boost::json::object &json);
    bool operator==(const DashboardStats &) const = default;
};

struct MonthResult
{
    // "YYYY-MM".
    QString month;
    qint64 wins = 0;
    qint64 draws = 0;
    qint64 defeats = 0;
    // Goals scored that month.
    qint64 goals = 0;

    static MonthResult fromJson(const boost::json::object &json);

    // "janv" … "déc"; January when the month digits are missing or unreadable.
    QString shortLabel() const;

    bool operator==(const MonthResult &) const = default;
};

// A team inside a recent match.
struct MiniTeam
{
    qint64 id = 0;
    // "—" when missing or empty.
    QString nom;

    static MiniTeam fromJson(const boost::json::object &json);
    bool operator==(const MiniTeam &) const = default;
};

struct RecentMatch
{
    qint64 id = 0;
    std::optional<QString> dateDebut;
    std::optional<QString> heureDebut;
    std::optional<MiniTeam> home;
    std::optional<MiniTeam> away;
    std::optional<qint64> homeGoals;
    std::optional<qint64> awayGoals;

    static RecentMatch fromJson(const boost::json::object &json);
    bool operator==(const RecentMatch &) const = default;
};

// Rows of the team dashboard; the administration has other records of the same names.
namespace team_dashboard {

struct DashboardActivity
{
    qint64 id = 0;
    QString titre;
    std::optional<QString> lieu;
    std::optional<QString> date;
    std::optional<QString> heure;

    static DashboardActivity fromJson(const boost::json::object &json);
    bool operator==(const DashboardActivity &) const = default;
};

struct DashboardTask
{
    qint64 id = 0;
    QString tache;
    // 2 is done.
    qint64 statut = 0;
    // "prenoms nom" of the "owner" object; none when there is no owner object.
    std::optional<QString> ownerName;
    std::optional<QString> createdAt;

    static DashboardTask fromJson(const boost::json::object &json);
    bool operator==(const DashboardTask &) const = default;
};

struct TopPerformer
{
    // The user's id.
    qint64 id = 0;
    // "prenoms nom".
    QString name;
    std::optional<QString> avatar;
    // Negative for a birth date in the future.
    std::optional<int> age;
    // The average of the performer's skill values, out of 100.
    double moyenne = 0.0;

    static TopPerformer fromJson(const boost::json::object &json, QDate today = QDate::currentDate());
    bool operator==(const TopPerformer &) const = default;
};

} // namespace team_dashboard

// Members by gender, then by category, both in the server's order.
using CategoryMatrix = QList<QPair<QString, QList<QPair<QString, qint64>>>>;

struct TeamDashboard
{
    DashboardStats statistics;
    QList<MonthResult> resultsByMonth;
    QList<RecentMatch> recentMatches;
    qint64 finished = 0;
    qint64 ongoing = 0;
    QList<team_dashboard::DashboardActivity> activities;
    QList<team_dashboard::DashboardTask> tasks;
    CategoryMatrix categoryMatrix;
    QList<team_dashboard::TopPerformer> topPerformers;

    static TeamDashboard fromJson(const boost::json::object &json);
    // The dashboard a team's match record alone gives: its counts, every other figure 0
    // and every list empty.
    static TeamDashboard fromStatistics(const TeamStatistics &statistics);
    bool operator==(const TeamDashboard &) const = default;
};

} // namespace kelza
