#pragma once

#include "features/auth/application/auth_state.h"
#include "features/matches/data/models/match_overview.h"
#include "features/matches/presentation/match_detail/match_selection_card.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

// The players each team chose for the match, home team first; the owner of a team (its
// loaded record says so; an administrator has no further right) convokes or withdraws its
// players. `onChanged` runs after every convocation the server accepted.
class MatchSelectionsTab : public QWidget
{
public:
    MatchSelectionsTab(ProviderContainer &container, const MatchOverview &overview, std::function<void()> onChanged,
                       QWidget *parent = nullptr);

    // Builds again the card of a team whose side or selection differs from the one it shows.
    void setOverview(const MatchOverview &overview);

private:
    struct Side
    {
        SelectionSide side;
        QPointer<TeamSelectionCard> card;
    };

    void showSide(Side &shown, QWidget *pane, const SelectionSide &side, const QList<SelectedPlayer> &players);
    void showOwners();
    // Follows the home and away teams of `overview`.
    void watchTeams(const MatchOverview &overview);

    ProviderContainer &m_container;
    std::function<void()> m_onChanged;
    std::shared_ptr<media::NetworkImageLoader> m_loader;
    QWidget *m_homePane;
    QWidget *m_awayPane;
    Side m_home;
    Side m_away;
    qint64 m_homeId = 0;
    qint64 m_awayId = 0;
    ProviderSubscription<AsyncValue<Team>> m_homeTeam;
    ProviderSubscription<AsyncValue<Team>> m_awayTeam;
    ProviderSubscription<AuthStatePtr> m_auth;
};

} // namespace kelza
