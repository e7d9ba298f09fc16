#include "features/matches/presentation/match_detail/match_selections_tab.h"

#include "features/auth/application/auth_providers.h"
#include "features/matches/application/matches_providers.h"
#include "features/matches/presentation/match_detail/match_selection_card.h"
#include "features/teams/application/teams_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/tokens.h"
#include "platform/ui/two_panes.h"

#include <QVBoxLayout>

#include <utility>

namespace kelza {

namespace {

constexpr int kSelectionCardSpacing = AppSpacing::sm;

// Whether the user owns the team: only once the team has loaded.
bool owns(const AsyncValue<Team> &team, qint64 userId)
{
    return team.hasValue() && team.value().idUtilisateur == userId;
}

} // namespace

MatchSelectionsTab::MatchSelectionsTab(ProviderContainer &container, const MatchOverview &overview,
                                       std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_onChanged(std::move(onChanged))
    , m_loader(container.read(networkImageLoaderProvider))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addStretch();
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { showOwners(); });
    setOverview(overview);
}

void MatchSelectionsTab::setOverview(const MatchOverview &overview)
{
    const std::shared_ptr<MatchExtrasRepository> repository = m_container.read(matchExtrasRepositoryProvider);
    const MatchGame &match = overview.match;
    m_home = new TeamSelectionCard(repository, m_loader.get(), {match.id, match.idEquipeDomicile, match.homeTeam},
                                   overview.homeSelection, m_onChanged);
    m_away = new TeamSelectionCard(repository, m_loader.get(), {match.id, match.idEquipeExterieur, match.awayTeam},
                                   overview.awaySelection, m_onChanged);
    delete m_content;
    m_content = new ui::TwoPanes(m_home, m_away, {.spacing = kSelectionCardSpacing});
    m_layout->insertWidget(0, m_content);
    watchTeams(overview);
    showOwners();
}

void MatchSelectionsTab::watchTeams(const MatchOverview &overview)
{
    const MatchGame &match = overview.match;
    if (match.idEquipeDomicile != m_homeId || !m_homeTeam.isActive()) {
        m_homeId = match.idEquipeDomicile;
        m_homeTeam =
            m_container.listen(this, teamDetailProvider(m_homeId), [this](const AsyncValue<Team> &) { showOwners(); });
    }
    if (match.idEquipeExterieur != m_awayId || !m_awayTeam.isActive()) {
        m_awayId = match.idEquipeExterieur;
        m_awayTeam =
            m_container.listen(this, teamDetailProvider(m_awayId), [this](const AsyncValue<Team> &) { showOwners(); });
    }
}

void MatchSelectionsTab::showOwners()
{
    if (!m_home || !m_homeTeam.isActive() || !m_awayTeam.isActive())
        return;
    const qint64 userId = currentUserId(m_auth.read());
    m_home->setOwner(owns(m_homeTeam.read(), userId));
    m_away->setOwner(owns(m_awayTeam.read(), userId));
}

} // namespace kelza
