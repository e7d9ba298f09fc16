#pragma once

#include "features/auth/application/auth_state.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include "platform/screen/page.h"

#include <QList>

#include <optional>

namespace kelza {

class ProviderContainer;

namespace ui {
class AsyncView;
} // namespace ui

// The page of "/my-team": the team screen of the signed-in user's own team, in place (the
// address stays), or an invitation to create one. It reads the cached teams only, and
// switches by itself when they change. The team's page fills this one edge to edge, with its
// own title bar.
class MyTeamScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit MyTeamScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The own team shown, or none (loading, error or empty state).
    std::optional<qint64> shownTeamId() const { return m_shownTeam; }

private:
    void render();
    // Shows the page of the team `teamId` as the data view (kept while the team stays the
    // same), or drops it for none.
    void showTeam(std::optional<qint64> teamId);

    ProviderSubscription<AsyncValue<QList<Team>>> m_teams;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::AsyncView *m_view;
    std::optional<qint64> m_shownTeam;
};

} // namespace kelza
