#pragma once

#include "features/auth/application/auth_state.h"
#include "features/competitions/data/models/competition_overview.h"
#include "features/competitions/presentation/detail/competition_detail_rules.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

namespace kelza {

class CompetitionDescriptionTab;
class CompetitionHeader;
class CompetitionMatchesTab;
class CompetitionParticipantsTab;
class CompetitionPlayersTab;
class CompetitionTeamsTab;
class FilterChipBar;

namespace media {
class NetworkImageLoader;
}
namespace ui {
class AsyncView;
class Button;
class TabViews;
} // namespace ui

// The page of one competition, drawn from its overview: the header (cover, facts,
// followers, the organiser's selection switch), five tabs ("Description", "Équipes",
// "Matchs", "Participants", "Classement des joueurs"), and for the organiser or an
// administrator a menu to edit or delete the competition. The tab chosen stays chosen while
// the overview reloads; every change made here fetches the overview again. The header and
// the tabs are built once: a new overview makes again only the parts and rows whose data
// changed.
class CompetitionDetailScreen : public ui::Page
{
    Q_OBJECT

public:
    enum Tab { description, teams, matches, participants, players };

    CompetitionDetailScreen(ProviderContainer &container, qint64 id, QWidget *parent = nullptr);

    qint64 competitionId() const { return m_id; }
    int selectedTab() const;
    void selectTab(int index);
    // The view of the tab shown.
    QWidget *tabView() const;
    // The "Modifier" / "Supprimer" menu's button, shown to those who may manage the competition.
    ui::Button *menuButton() const { return m_menuButton; }

private:
    void render();
    void showOverview(const CompetitionOverview &overview, const competition_detail::Viewer &viewer);
    void buildPage();
    void buildTabs(media::NetworkImageLoader *loader);
    void refresh();
    // Runs a change of the competition: on success the overview is fetched again and
    // `confirmation` shown; a refusal shows its message in red and reloads nothing.
    void run(QCoro::Task<> action, const QString &confirmation);
    void toggleSelection(const Competition &competition);
    void registerTeam(const CompetitionOverview &overview);
    void deleteCompetition(const Competition &competition);
    void edit(const Competition &competition);
    void openResources(const QString &type);
    void scheduleMatches(const Competition &competition);
    void clearMatches();
    void removeParticipant(const CompetitionParticipant &participant);
    competition_detail::Viewer viewer() const;

    static QCoro::Task<> withoutResult(QCoro::Task<bool> action);
    static QCoro::Task<> countInto(QCoro::Task<qint64> action, std::shared_ptr<qint64> count);
    static QCoro::Task<> refreshAfter(QPointer<CompetitionDetailScreen> screen, QCoro::Task<> action,
                                      QString confirmation);
    static QCoro::Task<> editThenRefresh(QPointer<CompetitionDetailScreen> screen, ProviderContainer *container,
                                         Competition competition);

    qint64 m_id;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    ProviderSubscription<AsyncValue<CompetitionOverview>> m_overview;
    ProviderSubscription<AuthStatePtr> m_auth;
    // The viewer's teams, kept loaded for the registration.
    ProviderSubscription<AsyncValue<QList<Team>>> m_teams;
    ui::AsyncView *m_view;
    ui::Button *m_menuButton;
    ui::TabViews *m_tabs;
    CompetitionHeader *m_header = nullptr;
    FilterChipBar *m_chips = nullptr;
    std::optional<CompetitionOverview> m_shown;
    std::optional<competition_detail::Viewer> m_shownViewer;
    ui::ScreenAction m_deletion;
    ui::ScreenAction m_clearing;
    CompetitionDescriptionTab *m_descriptionTab = nullptr;
    CompetitionTeamsTab *m_teamsTab = nullptr;
    CompetitionMatchesTab *m_matchesTab = nullptr;
    CompetitionParticipantsTab *m_participantsTab = nullptr;
    CompetitionPlayersTab *m_playersTab = nullptr;
};

} // namespace kelza
