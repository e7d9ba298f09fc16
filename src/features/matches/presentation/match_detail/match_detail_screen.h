#pragma once

#include "features/auth/application/auth_state.h"
#include "features/matches/data/models/match_overview.h"
#include "features/matches/presentation/match_detail/match_detail_rules.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace kelza {

class FilterChipBar;
class MatchActionBar;
class MatchesRepository;
class MatchEventsTab;
class MatchRankingTab;
class MatchScoreHero;
class MatchSelectionsTab;
class MatchStatsTab;

namespace media {
class NetworkImageLoader;
}
namespace ui {
class AsyncView;
class TabViews;
} // namespace ui

// The page of one match, drawn from its overview: the score header, the actions the viewer
// may take, and five tabs ("Statistiques", "Évènements", "Classements", "Commentaires du jeu",
// "Sélections"). The tab chosen stays chosen while the overview reloads; every change made
// here fetches the overview again. A new overview is given to the parts shown, each building
// again only what changed in it.
class MatchDetailScreen : public ui::Page
{
    Q_OBJECT

public:
    enum Tab { statistics, events, rankings, gallery, selections };

    MatchDetailScreen(ProviderContainer &container, qint64 id, QWidget *parent = nullptr);

    qint64 matchId() const { return m_id; }
    int selectedTab() const;
    void selectTab(int index);
    // The view of the tab shown, null until the overview has loaded.
    QWidget *tabView() const;

private:
    void render();
    void showOverview(const MatchOverview &overview, const match_detail::Viewer &viewer);
    void buildPage();
    void reload();
    void setEvent(const GameEvent &event, bool valid);
    match_detail::Viewer viewer() const;
    static QCoro::Task<> sendEventStatus(ProviderContainer *container, std::shared_ptr<MatchesRepository> repository,
                                         qint64 matchId, qint64 eventId, bool valid);

    qint64 m_id;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    ProviderSubscription<AsyncValue<MatchOverview>> m_overview;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::AsyncView *m_view;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_head = nullptr;
    FilterChipBar *m_chips = nullptr;
    QPointer<MatchScoreHero> m_hero;
    QPointer<MatchActionBar> m_actionBar;
    // The tabs of the overview shown.
    ui::TabViews *m_tabs;
    QPointer<MatchStatsTab> m_statsTab;
    QPointer<MatchEventsTab> m_eventsTab;
    QPointer<QWidget> m_gallery;
    QPointer<MatchRankingTab> m_rankingTab;
    QPointer<MatchSelectionsTab> m_selectionsTab;
    std::optional<MatchOverview> m_shown;
    std::optional<match_detail::Viewer> m_shownViewer;
};

} // namespace kelza
