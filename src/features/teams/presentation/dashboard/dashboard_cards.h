#pragma once

#include "features/teams/data/models/team_dashboard.h"
#include "features/teams/data/models/team_member.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kelza::media {
class NetworkImageLoader;
}

// The cards of the team dashboard tab, each built from its part of the dashboard.
namespace kelza::dashboard_cards {

// Opens a location ("/users/12") over the page.
using Open = std::function<void(const QString &location)>;

// The theme's card with a title, an optional smaller subtitle, then `content`.
QWidget *titledCard(const QString &title, const std::optional<QString> &subtitle, QWidget *content);

// The results ring and four figures: points, goals conceded, corners, yellow cards.
QWidget *summaryCard(const DashboardStats &statistics);
// The members per gender and category: a chart above a table with the totals
// (its grid is the child named "categoryTable").
QWidget *categoriesCard(const CategoryMatrix &matrix);
// Every member of the team; the telephones are the children named "memberPhone".
QWidget *membersCard(const QList<TeamMember> &members, qint64 teamId, media::NetworkImageLoader *images,
                     const Open &open);
QWidget *eventsCard(const QList<RecentMatch> &matches, const Open &open);
QWidget *activitiesCard(const TeamDashboard &dashboard, const Open &open);
QWidget *tasksCard(const QList<team_dashboard::DashboardTask> &tasks);
QWidget *performersCard(const QList<team_dashboard::TopPerformer> &performers, media::NetworkImageLoader *images,
                        const Open &open);

} // namespace kelza::dashboard_cards
