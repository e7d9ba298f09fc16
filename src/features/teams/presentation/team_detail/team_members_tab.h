#pragma once

#include "features/teams/data/models/member_stats.h"
#include "features/teams/data/models/team.h"
#include "features/teams/presentation/team_detail/member_filters.h"
#include "features/teams/presentation/team_detail/team_page_support.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/ui/screen_action.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace kelza {

class PageBody;
class PagerBar;
class PeopleFilters;
class ProviderContainer;
class TeamsRepository;

namespace media {
class NetworkImageLoader;
}

// "Gestion des membres": the team's members as cards, filtered by name, gender and
// category, sorted by family name, 15 to a page, with their goals, assists and cards.
// The owner removes members (never the owner) and creates member accounts.
class TeamMembersTab : public QWidget
{
    Q_OBJECT

public:
    TeamMembersTab(ProviderContainer &container, Team team, bool isOwner, LocationOpener open = {},
                   QWidget *parent = nullptr);

    // The team shown while its detail has no value.
    void setTeam(const Team &team);

    PeopleFilters *filters() const { return m_filters; }
    MemberFilter filter() const { return m_filter; }
    qint64 storedPage() const { return m_page; }
    // The page shown (the stored page held within the page count).
    qint64 shownPage() const;
    // The filtered, sorted members.
    QList<TeamMember> filteredMembers() const;

    // Asks, then removes the member (the owner only).
    void confirmRemoval(const TeamMember &member);

private:
    QList<TeamMember> members() const;
    void setFilter(const std::function<void()> &change);
    void setPage(qint64 page);
    void render();
    QWidget *memberCard(const TeamMember &member, const QMap<qint64, MemberCounters> &counters);
    void remove(qint64 userId);

    ProviderContainer &m_container;
    Team m_team;
    bool m_isOwner;
    LocationOpener m_open;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    MemberFilter m_filter;
    qint64 m_page = 1;
    ProviderSubscription<AsyncValue<Team>> m_detail;
    ProviderSubscription<AsyncValue<MemberStatsBundle>> m_stats;
    PageBody *m_body;
    PeopleFilters *m_filters;
    QVBoxLayout *m_headerSlot;
    QVBoxLayout *m_content;
    ui::ScreenAction m_removal;
};

} // namespace kelza
