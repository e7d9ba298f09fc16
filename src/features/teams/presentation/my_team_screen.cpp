/*
 * Keeps one async view in step with two subscriptions, the team list and the signed-in user. A
 * change of either reruns render(), which reads both again and picks the error, loading, data or
 * empty face. Each time the face or team changes, showTeam() goes first, so that the embedded team
 * page, title, margins and width fit what is about to show.
 */
#include "features/teams/presentation/my_team_screen.h"

#include "features/auth/application/auth_providers.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/own_team.h"
#include "features/teams/presentation/team_detail/team_detail_screen.h"
#include "platform/routing/navigation.h"
#include "platform/screen/page.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/tokens.h"
#include "shared/paths/teams_paths.h"

namespace kelza {

namespace {

constexpr int kOwnTeamSkeletonCount = 3;
constexpr int kOwnTeamSkeletonHeight = 140; // kit: allow the placeholder of the own team's page

} // namespace

MyTeamScreen::MyTeamScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_view(new ui::AsyncView)
{
    m_view->setStandardStates(kOwnTeamSkeletonCount, kOwnTeamSkeletonHeight,
                              [this] { this->container().invalidate(teamsListProvider); });
    auto *create = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Créer mon équipe"));
    create->setObjectName(QStringLiteral("createOwnTeam"));
    create->setIconName(QStringLiteral("add"));
    connect(create, &QPushButton::clicked, this, [this] { Navigation(this->container()).open(teams_paths::create()); });
    m_view
        ->setEmptyState(QStringLiteral("shield"), QStringLiteral("Vous n'avez pas encore d'équipe"),
                        QStringLiteral("Créez votre équipe pour gérer vos membres, activités et compétitions."), create)
        ->setObjectName(QStringLiteral("noOwnTeam"));
    addFillingSection(m_view);
    m_teams = container.listen(this, teamsListProvider, [this](const AsyncValue<QList<Team>> &) { render(); });
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    // Draws the current state at once, without waiting for a change of either provider.
    render();
}

void MyTeamScreen::render()
{
    const AsyncValue<QList<Team>> teams = m_teams.read();
    // An error with a reload under way falls through: a retry shows the loading face, or the
    // earlier value if there is one, instead of the old error.
    if (teams.hasError() && !teams.isLoading()) {
        showTeam(std::nullopt);
        m_view->showError(teams.error());
        return;
    }
    if (!teams.hasValue()) {
        // With the loading face up and no team held, there is no team page to drop.
        if (m_view->face() != ui::AsyncView::Face::Loading || m_shownTeam)
            showTeam(std::nullopt);
        m_view->showLoading();
        return;
    }
    const std::optional<Team> own = ownTeamOf(teams.value(), currentUserId(m_auth.read()));
    showTeam(own ? std::optional(own->id) : std::nullopt);
    if (own)
        m_view->showData();
    else
        m_view->showEmpty();
}

// The team's page brings its title bar and its margins; a state shows under this page's.
void MyTeamScreen::showTeam(std::optional<qint64> teamId)
{
    // Compares with the team shown before, so m_shownTeam is updated only afterwards. From 7 to 7
    // the page stays, with whatever state it holds; from 7 to 9 it is replaced.
    if (teamId && teamId != m_shownTeam)
        m_view->setDataView(new TeamDetailScreen(container(), *teamId, TeamTab::dashboard));
    else if (!teamId && m_shownTeam)
        m_view->setDataView(nullptr);
    m_shownTeam = teamId;
    const bool team = teamId.has_value();
    setTitle(team ? QString() : QStringLiteral("Mon équipe"));
    setBodyMargins(team ? QMargins() : pageMargins());
    setMaxWidth(team ? QWIDGETSIZE_MAX : AppBreakpoints::pageMaxWidth);
}

} // namespace kelza
