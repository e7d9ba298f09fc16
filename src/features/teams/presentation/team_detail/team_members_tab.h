#pragma once

#include "features/teams/data/models/member_stats.h"
#include "features/teams/data/models/team.h"
#include "features/teams/presentation/team_detail/member_filters.h"
#include "features/teams/presentation/team_detail/team_page_support.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QVector>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace kelza {

class PeopleFilters;
class ProviderContainer;
class TeamsRepository;

namespace media {
class NetworkImageLoader;
}

namespace ui {
template<typename Row>
class RecordList;
}

// "Gestion des membres": the team's members as cards, filtered by name, gender and
// category, sorted by family name, 15 to a page, with their goals, assists and cards.
// The owner removes members (never the owner) and creates member accounts. With no member
// known while the counters cannot be had from the server, the error state with
// "Réessayer" in place of the cards.
class TeamMembersTab : public ui::Page
{
    Q_OBJECT

public:
    TeamMembersTab(ProviderContainer &container, Team team, bool isOwner, LocationOpener open = {},
                   QWidget *parent = nullptr);

    // The team shown while its detail has no value.
    void setTeam(const Team &team);

    PeopleFilters *filters() const { return m_filters; }
    MemberFilter filter() const { return m_filter; }
    ui::RecordList<TeamMember> *list() const { return m_list; }
    // The page asked for last.
    qint64 storedPage() const;
    // The page shown (the stored page held within the page count).
    qint64 shownPage() const;
    // The filtered, sorted members.
    QList<TeamMember> filteredMembers() const;

    // Asks, then removes the member (the owner only).
    void confirmRemoval(const TeamMember &member);

private:
    void showMembers(const AsyncValue<Team> &detail);
    // Takes the counters of `stats`; gives the members whose counters changed.
    QVector<qint64> takeCounters(const AsyncValue<MemberStatsBundle> &stats);
    // The cards of these members show something else: they are built again when shown.
    void rebuildCards(const QVector<qint64> &userIds);
    void setFilter(const std::function<void()> &change);
    void renderHeader();
    QWidget *memberCard(const TeamMember &member);
    void remove(qint64 userId);

    Team m_team;
    bool m_isOwner;
    LocationOpener m_open;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    MemberFilter m_filter;
    ProviderSubscription<AsyncValue<Team>> m_detail;
    ProviderSubscription<AsyncValue<MemberStatsBundle>> m_stats;
    QMap<qint64, MemberCounters> m_counters;
    PeopleFilters *m_filters;
    QWidget *m_header;
    QVBoxLayout *m_headerSlot;
    std::optional<qsizetype> m_headerCount;
    ui::RecordList<TeamMember> *m_list;
    ui::ScreenAction m_removal;
};

} // namespace kelza
