#include "features/competitions/presentation/detail/competition_detail_screen.h"

#include "features/auth/application/auth_providers.h"
#include "features/competitions/application/competitions_providers.h"
#include "features/competitions/data/competition_extras_repository.h"
#include "features/competitions/data/competitions_repository.h"
#include "features/competitions/presentation/detail/competition_description_tab.h"
#include "features/competitions/presentation/detail/competition_header.h"
#include "features/competitions/presentation/detail/competition_matches_tab.h"
#include "features/competitions/presentation/detail/competition_participants_tab.h"
#include "features/competitions/presentation/detail/competition_players_tab.h"
#include "features/competitions/presentation/detail/competition_teams_tab.h"
#include "features/competitions/presentation/detail/schedule_matches_sheet.h"
#include "features/competitions/presentation/detail/team_registration_sheet.h"
#include "features/teams/application/teams_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/tab_views.h"
#include "platform/ui/tokens.h"
#include "shared/paths/competitions_paths.h"
#include "shared/paths/matches_paths.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/match_palette.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kCompetitionDetailSkeletonItems = 3;
constexpr int kCompetitionDetailSkeletonHeight = 150; // kit: allow the page placeholder's fixed height
constexpr int kCompetitionDetailMaxWidth = 1100; // kit: allow the page column's maximum width

const QStringList kCompetitionTabLabels = {QStringLiteral("Description"), QStringLiteral("Équipes"),
                                           QStringLiteral("Matchs"), QStringLiteral("Participants"),
                                           QStringLiteral("Classement des joueurs")};

} // namespace

CompetitionDetailScreen::CompetitionDetailScreen(ProviderContainer &container, qint64 id, QWidget *parent)
    : ui::Page(container, parent)
    , m_id(id)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_view(new ui::AsyncView)
    , m_menuButton(ui::Button::icon(QStringLiteral("more_vert"), QStringLiteral("Plus d'actions")))
    , m_tabs(new ui::TabViews(int(kCompetitionTabLabels.size())))
    , m_deletion(this,
                 {.showError =
                      [this](const QString &message) {
                          if (!message.isEmpty())
                              ui::showSnack(this, message, true);
                      }})
    , m_clearing(this, {.showError = [this](const QString &message) {
                     if (!message.isEmpty())
                         ui::showSnack(this, message, true);
                 }})
{
    setTitle(QStringLiteral("Compétition"));
    setMaxWidth(kCompetitionDetailMaxWidth);
    m_menuButton->setObjectName(QStringLiteral("competitionMenu"));
    auto *menu = new ui::PopupMenu(m_menuButton);
    menu->addAction(QStringLiteral("Modifier"), this,
                    [this] {
                        if (m_shown)
                            edit(m_shown->competition);
                    })
        ->setObjectName(QStringLiteral("edit"));
    menu->addAction(QStringLiteral("Supprimer"), this,
                    [this] {
                        if (m_shown)
                            deleteCompetition(m_shown->competition);
                    })
        ->setObjectName(QStringLiteral("delete"));
    m_menuButton->setMenu(menu);
    m_menuButton->hide();
    addAction(m_menuButton);
    m_view->setStandardStates(kCompetitionDetailSkeletonItems, kCompetitionDetailSkeletonHeight, [this] { refresh(); });
    buildPage();
    addSection(m_view);
    setRefresh([this] { refresh(); });
    m_overview = container.listen(this, competitionOverviewProvider(id),
                                  [this](const AsyncValue<CompetitionOverview> &) { render(); });
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    m_teams = container.listen(this, teamsListProvider, [](const AsyncValue<QList<Team>> &) {});
    render();
}

competition_detail::Viewer CompetitionDetailScreen::viewer() const
{
    const AppUser *user = signedInUser(m_auth.read());
    if (!user)
        return {};
    return {true, user->id, user->isAdmin};
}

void CompetitionDetailScreen::refresh()
{
    container().invalidate(competitionOverviewProvider(m_id));
}

void CompetitionDetailScreen::render()
{
    const AsyncValue<CompetitionOverview> overview = m_overview.read();
    const competition_detail::Viewer who = viewer();
    m_view->showValue(
        overview, [this, &who](const CompetitionOverview &value) { showOverview(value, who); },
        [](const CompetitionOverview &) { return false; });
    m_menuButton->setVisible(overview.hasValue() && competition_detail::mayManage(overview.value().competition, who));
}

void CompetitionDetailScreen::buildPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("competitionPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    media::NetworkImageLoader *loader = m_imageLoader.get();
    m_header = new CompetitionHeader(container(), loader, [this] {
        if (m_shown)
            toggleSelection(m_shown->competition);
    });
    column->addWidget(m_header);
    m_chips = new FilterChipBar(kCompetitionTabLabels, description, ChipLook::tabs);
    m_chips->setObjectName(QStringLiteral("competitionTabs"));
    // The chip chosen in navy, the others outlined.
    for (ui::Chip *chip : m_chips->chips())
        chip->setColors({.selectedFill = &match_palette::navy,
                         .selectedContent = &match_palette::onNavy,
                         .outline = &match_palette::line});
    connect(m_chips, &FilterChipBar::chipTapped, this, &CompetitionDetailScreen::selectTab);
    column->addWidget(m_chips);
    column->addWidget(m_tabs);
    column->addStretch(1);
    m_view->setDataView(page);
    buildTabs(loader);
}

void CompetitionDetailScreen::buildTabs(media::NetworkImageLoader *loader)
{
    m_descriptionTab =
        new CompetitionDescriptionTab(loader, [this] { openResources(CompetitionExtrasRepository::fieldsType); });
    m_tabs->setView(description, m_descriptionTab);
    m_teamsTab = new CompetitionTeamsTab(
        loader,
        {.registerTeam =
             [this] {
                 if (m_shown)
                     registerTeam(*m_shown);
             },
         .addTeam = [this] { openResources(CompetitionExtrasRepository::teamsType); },
         .openSelection =
             [this](qint64 teamId) { Navigation(container()).open(competitions_paths::teamSelection(m_id, teamId)); }});
    m_tabs->setView(teams, m_teamsTab);
    m_matchesTab = new CompetitionMatchesTab(
        loader,
        {.scheduleOne = [this] { Navigation(container()).open(matches_paths::create(), m_id); },
         .scheduleSeveral =
             [this] {
                 if (m_shown)
                     scheduleMatches(m_shown->competition);
             },
         .clear = [this] { clearMatches(); },
         .openMatch = [this](qint64 matchId) { Navigation(container()).open(matches_paths::match(matchId)); },
         .editMatch =
             [this](const MatchGame &match) { Navigation(container()).open(matches_paths::edit(match.id), match); }});
    m_tabs->setView(matches, m_matchesTab);
    m_participantsTab = new CompetitionParticipantsTab(
        loader,
        {.add = [this] { openResources(CompetitionExtrasRepository::usersType); },
         .remove = [this](const CompetitionParticipant &participant) { removeParticipant(participant); }});
    m_tabs->setView(participants, m_participantsTab);
    m_playersTab = new CompetitionPlayersTab(loader);
    m_tabs->setView(players, m_playersTab);
}

// Each part takes the overview and keeps its widgets where what it shows did not change.
void CompetitionDetailScreen::showOverview(const CompetitionOverview &overview,
                                           const competition_detail::Viewer &viewer)
{
    if (m_shown == overview && m_shownViewer == viewer)
        return;
    m_shown = overview;
    m_shownViewer = viewer;
    const bool owner = competition_detail::isOwner(overview.competition, viewer);
    setTitle(overview.competition.nom);
    m_header->setOverview(overview, {.signedIn = viewer.signedIn, .owner = owner});
    m_descriptionTab->setOverview(overview, owner);
    m_teamsTab->setOverview(overview, viewer.signedIn, owner);
    m_matchesTab->setOverview(overview, owner);
    m_participantsTab->setOverview(overview, owner);
    m_playersTab->setOverview(overview);
}

void CompetitionDetailScreen::selectTab(int index)
{
    // The match filters last while their tab stays chosen.
    if (index != m_tabs->selected())
        m_matchesTab->clearFilters();
    m_tabs->select(index);
    m_chips->setSelectedIndex(m_tabs->selected());
}

int CompetitionDetailScreen::selectedTab() const
{
    return m_tabs->selected();
}

QWidget *CompetitionDetailScreen::tabView() const
{
    return m_tabs->current();
}

void CompetitionDetailScreen::openResources(const QString &type)
{
    Navigation(container()).open(competitions_paths::resources(m_id, type));
}

void CompetitionDetailScreen::scheduleMatches(const Competition &competition)
{
    ScheduleMatchesSheet::open(this, container().read(competitionExtrasRepositoryProvider), competition.id,
                               competition.dateDebut, [self = QPointer(this)](qint64 created) {
                                   if (!self)
                                       return;
                                   self->refresh();
                                   ui::showSnack(self,
                                                 QString::number(created) + QStringLiteral(" match(s) programmé(s)."));
                               });
}

void CompetitionDetailScreen::clearMatches()
{
    auto deleted = std::make_shared<qint64>(0);
    m_clearing.confirmThenRun(
        {QStringLiteral("Effacer les matchs ?"),
         QStringLiteral("Tous les matchs de la compétition (scores, évènements, photos et sélections liés) seront "
                        "supprimés."),
         QStringLiteral("Effacer"), true},
        [repository = container().read(competitionExtrasRepositoryProvider), id = m_id, deleted] {
            return countInto(repository->clearMatches(id), deleted);
        },
        [this, deleted] {
            refresh();
            ui::showSnack(this, QString::number(*deleted) + QStringLiteral(" match(s) effacé(s)."));
        });
}

void CompetitionDetailScreen::removeParticipant(const CompetitionParticipant &participant)
{
    // The link is switched off; whether the server reports it linked afterwards is not read.
    run(withoutResult(container()
                          .read(competitionExtrasRepositoryProvider)
                          ->toggleResource(m_id, CompetitionExtrasRepository::usersType, participant.id)),
        QStringLiteral("Participant retiré."));
}

QCoro::Task<> CompetitionDetailScreen::withoutResult(QCoro::Task<bool> action)
{
    co_await std::move(action);
}

QCoro::Task<> CompetitionDetailScreen::countInto(QCoro::Task<qint64> action, std::shared_ptr<qint64> count)
{
    *count = co_await std::move(action);
}

void CompetitionDetailScreen::run(QCoro::Task<> action, const QString &confirmation)
{
    ui::ScreenAction::detached(this, refreshAfter(this, std::move(action), confirmation),
                               [this](const QString &message) { ui::showSnack(this, message, true); });
}

QCoro::Task<> CompetitionDetailScreen::refreshAfter(QPointer<CompetitionDetailScreen> screen, QCoro::Task<> action,
                                                    QString confirmation)
{
    co_await std::move(action);
    if (!screen)
        co_return;
    screen->refresh();
    ui::showSnack(screen, confirmation);
}

void CompetitionDetailScreen::toggleSelection(const Competition &competition)
{
    const bool open = competition.selection == 0;
    run(container().read(competitionExtrasRepositoryProvider)->setSelectionOpen(competition.id, open),
        open ? QStringLiteral("La sélection est ouverte.") : QStringLiteral("La sélection est fermée."));
}

void CompetitionDetailScreen::registerTeam(const CompetitionOverview &overview)
{
    const AppUser *user = signedInUser(m_auth.read());
    if (!user)
        return;
    const AsyncValue<QList<Team>> teams = m_teams.read();
    QList<qint64> registered;
    for (const StandingRow &row : overview.classement)
        registered.append(row.id);
    const QList<Team> candidates = competition_detail::registrationCandidates(
        teams.hasValue() ? teams.value() : QList<Team>(), user->id, registered);
    if (candidates.isEmpty()) {
        ui::showSnack(this, QStringLiteral("Aucune de vos équipes n'est disponible pour l'inscription."), true);
        return;
    }
    TeamRegistrationSheet::choose(
        this, m_imageLoader.get(), candidates, [this, id = overview.competition.id](qint64 teamId) {
            run(container().read(competitionExtrasRepositoryProvider)->registerTeam(id, teamId),
                QStringLiteral("Équipe inscrite à la compétition."));
        });
}

void CompetitionDetailScreen::deleteCompetition(const Competition &competition)
{
    // A deletion the server cannot receive now is queued, and the page closes as well.
    m_deletion.confirmThenRun(
        {QStringLiteral("Supprimer la compétition ?"),
         QStringLiteral("« ") + competition.nom + QStringLiteral(" » sera définitivement supprimée."),
         QStringLiteral("Supprimer"), true},
        [repository = container().read(competitionsRepositoryProvider), id = competition.id] {
            return repository->deleteCompetition(id);
        },
        [this] { Navigation(container()).pop(); });
}

void CompetitionDetailScreen::edit(const Competition &competition)
{
    ui::ScreenAction::detached(this, editThenRefresh(this, &container(), competition));
}

QCoro::Task<> CompetitionDetailScreen::editThenRefresh(QPointer<CompetitionDetailScreen> screen,
                                                       ProviderContainer *container, Competition competition)
{
    co_await Navigation(*container).push(competitions_paths::create(), competition);
    if (screen)
        screen->refresh();
}

} // namespace kelza
