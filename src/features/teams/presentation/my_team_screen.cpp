#include "features/teams/presentation/my_team_screen.h"

#include "features/auth/application/auth_providers.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/own_team.h"
#include "features/teams/presentation/team_detail/team_detail_screen.h"
#include "platform/routing/navigation.h"
#include "platform/screen/page.h"
#include "platform/ui/button.h"
#include "shared/paths/teams_paths.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/skeleton_list.h"

#include <QVBoxLayout>

namespace kelza {

MyTeamScreen::MyTeamScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_layout(new QVBoxLayout)
{
    auto *slot = new QWidget;
    slot->setLayout(m_layout);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    addFillingSection(slot);
    m_teams = container.listen(this, teamsListProvider, [this](const AsyncValue<QList<Team>> &) { render(); });
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    render();
}

void MyTeamScreen::render()
{
    const AsyncValue<QList<Team>> teams = m_teams.read();
    if (teams.hasError() && !teams.isLoading()) {
        show(Face::error,
             stateView(new ErrorState(teams.error(), [this] { container().invalidate(teamsListProvider); })));
        return;
    }
    if (!teams.hasValue()) {
        if (m_face != Face::loading)
            show(Face::loading, stateView(new SkeletonList(3, 140)));
        return;
    }
    const std::optional<Team> own = ownTeamOf(teams.value(), currentUserId(m_auth.read()));
    if (own) {
        if (m_face != Face::team || m_shownTeam != own->id)
            show(Face::team, new TeamDetailScreen(container(), own->id, TeamTab::dashboard), own->id);
        return;
    }
    if (m_face == Face::empty)
        return;
    auto *create = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Créer mon équipe"));
    create->setObjectName(QStringLiteral("createOwnTeam"));
    create->setIconName(QStringLiteral("add"));
    connect(create, &QPushButton::clicked, this, [this] { Navigation(container()).open(teams_paths::create()); });
    auto *empty =
        new EmptyState(QStringLiteral("shield"), QStringLiteral("Vous n'avez pas encore d'équipe"),
                       QStringLiteral("Créez votre équipe pour gérer vos membres, activités et compétitions."), create);
    empty->setObjectName(QStringLiteral("noOwnTeam"));
    show(Face::empty, stateView(empty));
}

void MyTeamScreen::show(Face face, QWidget *page, std::optional<qint64> teamId)
{
    if (m_page) {
        m_layout->removeWidget(m_page);
        m_page->hide();
        // Later: the click that changed the page may come from one of its widgets.
        m_page->deleteLater();
    }
    m_face = face;
    m_shownTeam = teamId;
    m_page = page;
    m_layout->addWidget(page);
    // The team's page brings its title bar and its margins; a state shows under this page's.
    const bool team = face == Face::team;
    setTitle(team ? QString() : QStringLiteral("Mon équipe"));
    setBodyMargins(team ? QMargins() : pageMargins());
    setMaxWidth(team ? QWIDGETSIZE_MAX : AppBreakpoints::pageMaxWidth);
}

// A state under the title, at the top of the page.
QWidget *MyTeamScreen::stateView(QWidget *state)
{
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(state);
    column->addStretch(1);
    return view;
}

} // namespace kelza
