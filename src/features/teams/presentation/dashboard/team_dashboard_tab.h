#pragma once

#include "features/teams/data/models/team.h"
#include "features/teams/data/models/team_dashboard.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class AsyncView;
} // namespace ui

// The overview of one team: six statistic tiles, then its charts, members, recent
// matches, activities, tasks and best performers in one column, or two from 900 pixels.
// Shows the team's dashboard (or, when the server cannot give one, the dashboard of its
// statistics) and the members of the team's detail. F5 reloads both.
class TeamDashboardTab : public ui::Page
{
    Q_OBJECT

public:
    static constexpr int kPhoneFrom = 560;

    // `open` opens a location ("/users/12", "/matches") over the page; by default the
    // application's navigation does.
    TeamDashboardTab(ProviderContainer &container, qint64 teamId, QWidget *parent = nullptr,
                     std::function<void(const QString &)> open = {});

    qint64 teamId() const { return m_teamId; }
    // The region of the tiles and cards (null until the dashboard arrives).
    QWidget *content() const;

private:
    void render();
    void refresh();
    void retry();

    ProviderContainer &m_container;
    qint64 m_teamId;
    std::function<void(const QString &)> m_open;
    std::shared_ptr<media::NetworkImageLoader> m_images;
    ProviderSubscription<AsyncValue<TeamDashboard>> m_dashboard;
    ProviderSubscription<AsyncValue<Team>> m_team;
    // The states of the dashboard, and its body.
    ui::AsyncView *m_view;
    // What the body shows.
    std::optional<TeamDashboard> m_shownDashboard;
    QList<TeamMember> m_shownMembers;
};

} // namespace kelza
