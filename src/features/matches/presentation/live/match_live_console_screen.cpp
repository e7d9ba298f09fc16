#include "features/matches/presentation/live/match_live_console_screen.h"

#include "features/matches/application/matches_providers.h"
#include "features/matches/data/match_extras_repository.h"
#include "features/matches/data/matches_repository.h"
#include "features/matches/presentation/live/live_actions.h"
#include "features/matches/presentation/live/live_clock.h"
#include "features/matches/presentation/live/live_clock_pill.h"
#include "features/matches/presentation/live/live_header_card.h"
#include "features/matches/presentation/live/live_player_sheet.h"
#include "features/matches/presentation/live/live_recent_events.h"
#include "features/matches/presentation/live/live_team_panel.h"
#include "platform/async/ticker.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/async_view.h"
#include "platform/ui/empty_state.h"
#include "platform/ui/expandable_section.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/tokens.h"
#include "platform/ui/two_panes.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace kelza {

namespace {

constexpr int kConsoleSkeletonItems = 3;
constexpr int kConsoleSkeletonHeight = 150; // kit: allow the height of the console's placeholder cards
constexpr int kConsoleMaxWidth = 1000; // kit: allow the console's column, fixed at 1000 pixels
constexpr qint64 kInProgressStatus = 1;
// Where the actions and the entry panels stand in the page's column when first built: under
// the header, above the events.
constexpr int kActionsSlot = 1;
constexpr int kEntrySlot = 2;

QString consoleSideName(const std::optional<MatchTeamRef> &team, const QString &fallback)
{
    return team ? team->nom : fallback;
}

} // namespace

MatchLiveConsoleScreen::MatchLiveConsoleScreen(ProviderContainer &container, qint64 id, QWidget *parent)
    : ui::Page(container, parent)
    , m_id(id)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_sleeper(container.read(sleeperProvider))
    , m_repository(container.read(matchesRepositoryProvider))
    , m_view(new ui::AsyncView)
    , m_action(this,
               {.setBusy = [this](bool busy) { setBusy(busy); },
                .showError = [this](const QString &message) { showFailure(message); }})
    , m_ending(this,
               {.setBusy = [this](bool busy) { setBusy(busy); },
                .showError =
                    [this](const QString &message) {
                        if (message.isEmpty())
                            return;
                        showFailure(message);
                        // The console is left after a failed end as after a successful one.
                        Navigation(this->container()).pop();
                    }})
{
    setTitle(QStringLiteral("Annoncer ce match"));
    setMaxWidth(kConsoleMaxWidth);
    m_view->setStandardStates(kConsoleSkeletonItems, kConsoleSkeletonHeight, [this] { reload(); });
    addSection(m_view);
    setRefresh([this] { reload(); });
    m_overview =
        container.listen(this, matchOverviewProvider(id), [this](const AsyncValue<MatchOverview> &) { render(); });
    render();
}

MatchLiveConsoleScreen::~MatchLiveConsoleScreen() = default;

void MatchLiveConsoleScreen::render()
{
    const AsyncValue<MatchOverview> overview = m_overview.read();
    if (overview.hasValue()) {
        // The overview shown while a reload runs is the previous one: it sets no clock.
        const bool fetched = !overview.isLoading();
        if (fetched && !m_synced) {
            sync(overview.value());
            m_shown.reset();
        }
        build(overview.value());
        m_view->showData();
    } else if (overview.hasError()) {
        m_view->showError(overview.error());
    } else if (m_view->face() != ui::AsyncView::Face::Error) {
        // A retry keeps the error panel until its result arrives.
        m_view->showLoading();
    }
}

void MatchLiveConsoleScreen::sync(const MatchOverview &overview)
{
    const live_console::ClockState clock = live_console::clockOf(overview);
    // While the match runs its clock never goes back: an event cancelled changes the list of
    // events, not the time already played.
    m_seconds = overview.match.statut == kInProgressStatus ? std::max(m_seconds, clock.seconds) : clock.seconds;
    m_running = clock.running;
    m_ticker.reset();
    if (m_running)
        m_ticker = std::make_unique<Ticker>(m_sleeper, std::chrono::seconds(1), [this] { tick(); });
    m_synced = true;
}

void MatchLiveConsoleScreen::tick()
{
    ++m_seconds;
    if (m_header)
        m_header->clock()->setClock(live_console::clockText(m_seconds), m_running);
}

void MatchLiveConsoleScreen::reload()
{
    m_synced = false;
    container().invalidate(matchOverviewProvider(m_id));
}

void MatchLiveConsoleScreen::changed()
{
    m_synced = false;
    matchChanged(container(), m_id);
}

void MatchLiveConsoleScreen::build(const MatchOverview &overview)
{
    const bool actionsChanged = !m_actions || m_actionsFor != std::pair(overview.match.statut, m_running);
    if (m_shown == overview && !actionsChanged)
        return;
    m_shown = overview;
    // A rebuild leaves the page where the user was.
    const int scrolled = scrollArea()->verticalScrollBar()->value();
    const MatchGame &match = overview.match;
    if (!m_body) {
        m_body = new QWidget;
        m_body->setObjectName(QStringLiteral("liveConsole"));
        m_column = new QVBoxLayout(m_body);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(AppSpacing::md);
        m_header = new LiveHeaderCard(m_imageLoader.get(), match);
        m_column->addWidget(m_header);
        m_events = new LiveRecentEvents(m_imageLoader.get(),
                                        [this](const GameEvent &event, bool valid) { setEvent(event, valid); });
        m_column->addWidget(m_events);
        m_column->addStretch(1);
        m_view->setDataView(m_body);
    }
    // Only what changed is built again: the score and status in the header, the actions when
    // the status or the clock's state moved, the entry panels when the sides or the status did,
    // and the rows of the events that are new or changed.
    m_header->showMatch(match);
    m_header->clock()->setClock(live_console::clockText(m_seconds), m_running);
    bool actionsRebuilt = false;
    if (actionsChanged) {
        buildActions(match);
        actionsRebuilt = true;
    }
    buildEntry(match);
    m_events->showEvents(overview);
    setBusy(m_busy);
    // Once the new widgets are laid out: the same scroll position, and the focus back on the
    // actions when one of them led to this rebuild.
    const bool refocus = std::exchange(m_refocusActions, false) && actionsRebuilt;
    QTimer::singleShot(0, this, [this, scrolled, refocus] {
        scrollArea()->verticalScrollBar()->setValue(scrolled);
        if (refocus && m_actions)
            m_actions->focusFirst();
    });
}

void MatchLiveConsoleScreen::buildActions(const MatchGame &match)
{
    auto *actions = new LiveActions(match.statut, m_running);
    connect(actions, &LiveActions::startRequested, this, &MatchLiveConsoleScreen::start);
    connect(actions, &LiveActions::pauseRequested, this, &MatchLiveConsoleScreen::pause);
    connect(actions, &LiveActions::resumeRequested, this, &MatchLiveConsoleScreen::resume);
    connect(actions, &LiveActions::endRequested, this, [this] {
        if (m_shown)
            end(*m_shown);
    });
    replace(m_actions, kActionsSlot, actions);
    m_actions = actions;
    m_actionsFor = {match.statut, m_running};
}

void MatchLiveConsoleScreen::buildEntry(const MatchGame &match)
{
    const bool inProgress = match.statut == kInProgressStatus;
    const std::array<LiveSide, 2> sides = {
        LiveSide{match.idEquipeDomicile, consoleSideName(match.homeTeam, QStringLiteral("Domicile")),
                 match.homeTeam ? match.homeTeam->logo : std::nullopt},
        LiveSide{match.idEquipeExterieur, consoleSideName(match.awayTeam, QStringLiteral("Extérieur")),
                 match.awayTeam ? match.awayTeam->logo : std::nullopt},
    };
    const EntryState state{inProgress, inProgress ? sides : std::array<LiveSide, 2>{}};
    if (m_entry && m_entryFor == state)
        return;
    m_panels.clear();
    QWidget *entry = nullptr;
    if (inProgress) {
        QList<QWidget *> panels;
        for (int index = 0; index < 2; ++index) {
            const qint64 teamId = sides.at(index).teamId;
            auto *panel = new LiveTeamPanel(m_imageLoader.get(), sides.at(index).name, sides.at(index).logo,
                                            [this, teamId](const QString &type) {
                                                if (m_shown)
                                                    logEvent(*m_shown, teamId, type);
                                            });
            panel->statistics()->setExpanded(m_statisticsOpen[index]);
            connect(panel->statistics(), &ui::ExpandableSection::expandedChanged, this,
                    [this, index](bool open) { m_statisticsOpen[index] = open; });
            m_panels.append(panel);
            panels.append(panel);
        }
        entry = new ui::TwoPanes(panels[0], panels[1], {.spacing = AppSpacing::md});
    } else {
        entry = new ui::EmptyState( // kit: allow a notice inside the page, not a list's state
            QStringLiteral("sports_soccer"), QStringLiteral("Saisie indisponible"),
            QStringLiteral("La saisie des évènements est disponible pendant le match."));
    }
    replace(m_entry, kEntrySlot, entry);
    m_entry = entry;
    m_entryFor = state;
}

void MatchLiveConsoleScreen::replace(QWidget *former, int slot, QWidget *widget)
{
    const int index = former ? m_column->indexOf(former) : slot;
    delete former;
    m_column->insertWidget(index, widget);
}

void MatchLiveConsoleScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (m_actions)
        m_actions->setBusy(busy);
    for (const QPointer<LiveTeamPanel> &panel : std::as_const(m_panels)) {
        if (panel)
            panel->setButtonsEnabled(!busy);
    }
    if (m_events)
        m_events->setButtonsEnabled(!busy);
}

bool MatchLiveConsoleScreen::idle() const
{
    return !m_action.isRunning() && !m_ending.isRunning();
}

void MatchLiveConsoleScreen::showFailure(const QString &message)
{
    if (!message.isEmpty())
        ui::showSnack(this, message, true);
}

void MatchLiveConsoleScreen::start()
{
    if (idle())
        m_action.run(m_repository->start(m_id), [this](MatchGame) { changed(); });
}

void MatchLiveConsoleScreen::pause()
{
    if (!idle())
        return;
    m_refocusActions = true;
    m_action.run(container().read(matchExtrasRepositoryProvider)->pause(m_id), [this] { changed(); });
}

void MatchLiveConsoleScreen::resume()
{
    if (!idle())
        return;
    m_refocusActions = true;
    m_action.run(container().read(matchExtrasRepositoryProvider)->resume(m_id), [this] { changed(); });
}

void MatchLiveConsoleScreen::end(const MatchOverview &overview)
{
    if (!idle())
        return;
    const QString message = QStringLiteral("Score final : %1 - %2. Cette action est définitive.")
                                .arg(overview.match.homeGoals())
                                .arg(overview.match.awayGoals());
    m_ending.confirmThenRun(
        {QStringLiteral("Terminer le match ?"), message, QStringLiteral("Terminer"), true},
        [repository = m_repository, id = m_id] { return endMatch(repository, id); },
        [this] {
            changed();
            Navigation(container()).pop();
        });
}

QCoro::Task<> MatchLiveConsoleScreen::endMatch(std::shared_ptr<MatchesRepository> repository, qint64 matchId)
{
    co_await repository->end(matchId);
}

void MatchLiveConsoleScreen::logEvent(const MatchOverview &overview, qint64 teamId, const QString &type)
{
    if (!idle())
        return;
    LivePlayerSheet::choose(
        this, m_imageLoader.get(), type, live_console::candidatesFor(overview, teamId),
        [this, teamId, type](const SelectedPlayer &player) {
            if (!idle())
                return;
            // The clock as it reads now, once the player is chosen.
            m_action.run(m_repository->logEvent(m_id, type, player.id, teamId, live_console::clockText(m_seconds)),
                         [this](MatchGame) { changed(); });
        });
}

void MatchLiveConsoleScreen::setEvent(const GameEvent &event, bool valid)
{
    if (idle())
        m_action.run(m_repository->setEventStatus(m_id, event.id, valid), [this](MatchGame) { changed(); });
}

} // namespace kelza
