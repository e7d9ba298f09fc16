#include "features/matches/presentation/match_detail/match_detail_screen.h"

#include "features/auth/application/auth_providers.h"
#include "features/matches/application/match_gallery_link.h"
#include "features/matches/application/matches_providers.h"
#include "features/matches/data/matches_repository.h"
#include "features/matches/presentation/match_detail/match_action_bar.h"
#include "features/matches/presentation/match_detail/match_events_tab.h"
#include "features/matches/presentation/match_detail/match_ranking_tab.h"
#include "features/matches/presentation/match_detail/match_score_hero.h"
#include "features/matches/presentation/match_detail/match_selections_tab.h"
#include "features/matches/presentation/match_detail/match_stats_tab.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/tab_views.h"
#include "platform/ui/tokens.h"
#include "shared/paths/teams_paths.h"
#include "shared/widgets/filter_chips.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kMatchDetailSkeletonItems = 3;
constexpr int kMatchDetailSkeletonHeight = 150; // kit: allow the placeholder of a match's section

const QStringList kMatchTabLabels = {QStringLiteral("Statistiques"), QStringLiteral("Évènements"),
                                     QStringLiteral("Classements"), QStringLiteral("Commentaires du jeu"),
                                     QStringLiteral("Sélections")};

bool sameViewer(const match_detail::Viewer &a, const match_detail::Viewer &b)
{
    return a.userId == b.userId && a.isAdmin == b.isAdmin;
}

} // namespace

MatchDetailScreen::MatchDetailScreen(ProviderContainer &container, qint64 id, QWidget *parent)
    : ui::Page(container, parent)
    , m_id(id)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_view(new ui::AsyncView)
    , m_tabs(new ui::TabViews(int(kMatchTabLabels.size()), statistics, this))
{
    setTitle(QStringLiteral("Détails du match"));
    // Shown in the page once the overview has loaded.
    m_tabs->hide();
    m_view->setStandardStates(kMatchDetailSkeletonItems, kMatchDetailSkeletonHeight, [this] { reload(); });
    addSection(m_view);
    setRefresh([this] { reload(); });
    m_overview =
        container.listen(this, matchOverviewProvider(id), [this](const AsyncValue<MatchOverview> &) { render(); });
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    render();
}

match_detail::Viewer MatchDetailScreen::viewer() const
{
    const AppUser *user = signedInUser(m_auth.read());
    if (!user)
        return {};
    return {user->id, user->isAdmin};
}

void MatchDetailScreen::reload()
{
    container().invalidate(matchOverviewProvider(m_id));
}

void MatchDetailScreen::render()
{
    const AsyncValue<MatchOverview> overview = m_overview.read();
    if (overview.hasValue()) {
        showOverview(overview.value(), viewer());
        m_view->showData();
    } else if (overview.hasError()) {
        m_view->showError(overview.error());
    } else if (m_view->face() != ui::AsyncView::Face::Error) {
        // A retry keeps the error panel until its result arrives.
        m_view->showLoading();
    }
}

void MatchDetailScreen::buildPage()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("matchPage"));
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    m_head = new QVBoxLayout;
    m_head->setSpacing(AppSpacing::md);
    column->addLayout(m_head);
    m_chips = new FilterChipBar(kMatchTabLabels, m_tabs->selected(), ChipLook::tabs);
    m_chips->setObjectName(QStringLiteral("matchTabs"));
    connect(m_chips, &FilterChipBar::chipTapped, this, &MatchDetailScreen::selectTab);
    column->addWidget(m_chips);
    column->addWidget(m_tabs);
    m_tabs->show();
    column->addStretch(1);
    m_view->setDataView(m_page);
}

void MatchDetailScreen::showOverview(const MatchOverview &overview, const match_detail::Viewer &viewer)
{
    if (m_shown == overview && m_shownViewer && sameViewer(*m_shownViewer, viewer))
        return;
    if (!m_page)
        buildPage();
    const bool signedInChanged = m_shownViewer && m_shownViewer->signedIn() != viewer.signedIn();
    m_shown = overview;
    m_shownViewer = viewer;
    const bool canAnnounce = match_detail::canAnnounce(overview.match, viewer);

    // Each part is given the new overview and builds again only what changed in it.
    if (m_hero) {
        m_hero->setMatch(overview.match);
    } else {
        m_hero = new MatchScoreHero(m_imageLoader.get(), overview.match,
                                    [this](qint64 teamId) { Navigation(container()).open(teams_paths::team(teamId)); });
        m_head->addWidget(m_hero);
    }
    if (m_actionBar) {
        m_actionBar->setMatch(overview.match, viewer);
    } else {
        m_actionBar = new MatchActionBar(container(), overview.match, viewer);
        m_head->addWidget(m_actionBar);
    }
    const auto replace = [this](int index, QWidget *view) { m_tabs->setView(index, view); };
    if (m_statsTab) {
        m_statsTab->setOverview(overview);
    } else {
        m_statsTab = new MatchStatsTab(overview);
        replace(statistics, m_statsTab);
    }
    if (m_eventsTab) {
        m_eventsTab->setOverview(overview, canAnnounce);
    } else {
        m_eventsTab = new MatchEventsTab(m_imageLoader.get(), overview, canAnnounce,
                                         [this](const GameEvent &event, bool valid) { setEvent(event, valid); });
        replace(events, m_eventsTab);
    }
    const MatchGalleryLink galleries = container().read(matchGalleryLinkProvider);
    if (!m_gallery || signedInChanged) {
        m_gallery = galleries.make(container(), m_id, overview.media, viewer.signedIn(), [this] { reload(); });
        replace(gallery, m_gallery);
    } else {
        galleries.setItems(m_gallery, overview.media);
    }
    if (m_rankingTab) {
        m_rankingTab->setOverview(overview);
    } else {
        m_rankingTab = new MatchRankingTab(m_imageLoader.get(), overview);
        replace(rankings, m_rankingTab);
    }
    if (m_selectionsTab) {
        m_selectionsTab->setOverview(overview);
    } else {
        m_selectionsTab = new MatchSelectionsTab(container(), overview, [this] { reload(); });
        replace(selections, m_selectionsTab);
    }
}

void MatchDetailScreen::selectTab(int index)
{
    m_tabs->select(index);
    if (m_chips)
        m_chips->setSelectedIndex(m_tabs->selected());
}

int MatchDetailScreen::selectedTab() const
{
    return m_tabs->selected();
}

QWidget *MatchDetailScreen::tabView() const
{
    return m_tabs->current();
}

void MatchDetailScreen::setEvent(const GameEvent &event, bool valid)
{
    ui::ScreenAction::detached(
        this, sendEventStatus(&container(), container().read(matchesRepositoryProvider), m_id, event.id, valid),
        [this](const QString &message) { ui::showSnack(this, message, true); });
}

QCoro::Task<> MatchDetailScreen::sendEventStatus(ProviderContainer *container,
                                                 std::shared_ptr<MatchesRepository> repository, qint64 matchId,
                                                 qint64 eventId, bool valid)
{
    co_await repository->setEventStatus(matchId, eventId, valid);
    matchChanged(*container, matchId);
}

} // namespace kelza
