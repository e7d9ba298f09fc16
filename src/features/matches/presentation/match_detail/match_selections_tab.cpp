/*
 * Shows both teams' selection cards in two panes and works out which of them the signed-in user
 * may edit. Each overview goes through three steps in setOverview: keep or replace the cards,
 * listen to the details of both teams, then compare each team's owner with the user. Later changes
 * to the sign-in state or to a team's details go straight to showOwners, which leaves the players
 * alone.
 */
#include "features/matches/presentation/match_detail/match_selections_tab.h"

#include "features/auth/application/auth_providers.h"
#include "features/matches/application/matches_providers.h"
#include "features/matches/presentation/match_detail/match_selection_card.h"
#include "features/teams/application/teams_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/tokens.h"
#include "platform/ui/two_panes.h"
#include "shared/widgets/kept_part.h"

#include <QVBoxLayout>

#include <utility>

namespace kelza {

namespace {

constexpr int kSelectionCardSpacing = AppSpacing::sm;

// Whether the user owns the team: only once the team has loaded.
bool owns(const AsyncValue<Team> &team, qint64 userId)
{
    // The order matters: the value is read only after hasValue has confirmed it, so a team still
    // loading counts as not owned.
    return team.hasValue() && team.value().idUtilisateur == userId;
}

// The place of a team's card: the card alone, edge to edge.
QWidget *selectionPane()
{
    auto *pane = new QWidget;
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    return pane;
}

} // namespace

MatchSelectionsTab::MatchSelectionsTab(ProviderContainer &container, const MatchOverview &overview,
                                       std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_onChanged(std::move(onChanged))
    , m_loader(container.read(networkImageLoaderProvider))
    , m_homePane(selectionPane())
    , m_awayPane(selectionPane())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ui::TwoPanes(m_homePane, m_awayPane, {.spacing = kSelectionCardSpacing}));
    layout->addStretch();
    // Must come before setOverview, which ends in showOwners, where m_auth is read. A callback
    // arriving this early does no harm, because showOwners returns while there are no cards.
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { showOwners(); });
    setOverview(overview);
}

void MatchSelectionsTab::setOverview(const MatchOverview &overview)
{
    const MatchGame &match = overview.match;
    showSide(m_home, m_homePane, {match.id, match.idEquipeDomicile, match.homeTeam}, overview.homeSelection);
    showSide(m_away, m_awayPane, {match.id, match.idEquipeExterieur, match.awayTeam}, overview.awaySelection);
    watchTeams(overview);
    // Needed after every overview, since a card that showSide has just built starts without an
    // owner and would otherwise show no buttons.
    showOwners();
}

void MatchSelectionsTab::showSide(Side &shown, QWidget *pane, const SelectionSide &side,
                                  const QList<SelectedPlayer> &players)
{
    // A card that shows these players already is kept: after a convocation the server accepted,
    // the card shows the selection the overview fetched next brings.
    if (shown.card && shown.side == side && shown.card->players() == players)
        return;
    // The new card takes its players from the overview, so any difference from what the old card
    // displayed is settled in the overview's favour.
    auto *card = new TeamSelectionCard(m_container.read(matchExtrasRepositoryProvider), m_loader.get(), side, players,
                                       m_onChanged);
    if (shown.card)
        swapPart(pane->layout(), shown.card, card);
    else
        pane->layout()->addWidget(card);
    // The side is stored with the card because the card does not expose its own; the next overview
    // is compared with this pair.
    shown = {side, card};
}

void MatchSelectionsTab::watchTeams(const MatchOverview &overview)
{
    const MatchGame &match = overview.match;
    // Before the first subscription isActive is false, so the team is listened to even if its id
    // equals the initial m_homeId. Later overviews with the same id keep the subscription and do
    // not ask for the team again.
    if (match.idEquipeDomicile != m_homeId || !m_homeTeam.isActive()) {
        m_homeId = match.idEquipeDomicile;
        // The id is stored first because the provider is chosen from it. Assigning here replaces
        // the subscription to the previous team.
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
    // All four must be in place before anything is read. While setOverview is still at work, a
    // callback for the home team can come before the away team is listened to; it stops here, and
    // the call at the end of setOverview does the work.
    if (!m_home.card || !m_away.card || !m_homeTeam.isActive() || !m_awayTeam.isActive())
        return;
    const qint64 userId = currentUserId(m_auth.read());
    // Each side is judged separately, so a user who owns both teams gets the buttons on both
    // cards. setOwner ignores an unchanged answer, which makes repeated calls cheap.
    m_home.card->setOwner(owns(m_homeTeam.read(), userId));
    m_away.card->setOwner(owns(m_awayTeam.read(), userId));
}

} // namespace kelza
