#pragma once

#include "features/auth/application/auth_state.h"
#include "features/teams/data/models/team.h"
#include "features/teams/presentation/team_detail/team_page_support.h"
#include "features/teams/presentation/team_detail/team_tab.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"

#include <QList>
#include <QPointer>

class QStackedWidget;
class QVBoxLayout;

namespace kelza {

class ProviderContainer;
class TeamAddMemberTab;
class TeamCompetitionsTab;
class TeamMembersTab;
class TeamPerformancesTab;

namespace ui {
class AsyncView;
class BottomSheet;
class Button;
class ScrollAwayHeader;
class TabBar;
} // namespace ui

// The page of one team, the cached team at once until the server's arrives: its header (identity, counters, the owner's
// logo and edit actions, the follow button for other signed-in users), which scrolls away with the tab shown while the
// tab bar stays at the top, the tabs the user may see (dashboard, members, adding members for the owner, performances
// for the owner, members and administrators, competitions) and the "Menu de l'équipe" sheet, opened from the title bar.
class TeamDetailScreen : public ui::Page
{
    Q_OBJECT

public:
    TeamDetailScreen(ProviderContainer &container, qint64 id, TeamTab initialTab = TeamTab::dashboard,
                     QWidget *parent = nullptr, LocationOpener open = {});

    qint64 teamId() const { return m_id; }
    // The tabs shown, in order (none until the team is loaded).
    QList<TeamTab> tabs() const { return m_tabs; }
    // The tab shown, when the team is loaded.
    std::optional<TeamTab> currentTab() const;
    // Shows `tab` when it is one of the tabs shown; does nothing otherwise.
    void switchTo(TeamTab tab);
    // Opens "Menu de l'équipe".
    ui::BottomSheet *openMenu();
    ui::TabBar *tabBar() const { return m_tabBar; }
    // The view of a tab shown, or null.
    QWidget *tabView(TeamTab tab) const;

private:
    void render();
    void showTeam(const Team &team);
    void buildTabs(const Team &team, const TeamRelation &relation);
    void clearBody();

    qint64 m_id;
    TeamTab m_initialTab;
    LocationOpener m_open;
    ProviderSubscription<AsyncValue<Team>> m_detail;
    ProviderSubscription<AsyncValue<std::optional<Team>>> m_cached;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::Button *m_menuButton;
    // The states of the team, and its page once loaded.
    ui::AsyncView *m_view;
    // The page of a loaded team.
    QPointer<QWidget> m_page;
    QVBoxLayout *m_headerSlot = nullptr;
    ui::ScrollAwayHeader *m_scrollAway = nullptr;
    ui::TabBar *m_tabBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QList<TeamTab> m_tabs;
    TeamRelation m_relation;
    std::optional<Team> m_team;
    QPointer<TeamMembersTab> m_membersTab;
    QPointer<TeamAddMemberTab> m_addTab;
    QPointer<TeamCompetitionsTab> m_competitionsTab;
};

} // namespace kelza
