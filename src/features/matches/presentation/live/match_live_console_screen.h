#pragma once

#include "features/matches/data/models/match_overview.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace kelza {

class LiveActions;
class LiveHeaderCard;
class LiveRecentEvents;
class LiveTeamPanel;
class MatchesRepository;
class Sleeper;
class Ticker;

namespace media {
class NetworkImageLoader;
}
namespace ui {
class AsyncView;
}

// The console from which a match is announced while it is played: its status, clock and
// score, the buttons that start, stop, resume and end it, each team's event buttons while it
// is in progress, and the latest events, which can be cancelled or validated again. It is
// drawn from the match overview alone; every action goes to the server, then fetches the
// overview again. The clock is set from each overview fetched (the time of the last valid
// event, running after a kick-off or a resumption) and advances one second per second on
// the page's own timer, which ends with the page. A new overview changes only what differs
// from the one shown: the header's score and status, the actions, the team panels and the
// rows of the events are each kept while what they show stays the same.
class MatchLiveConsoleScreen : public ui::Page
{
    Q_OBJECT

public:
    MatchLiveConsoleScreen(ProviderContainer &container, qint64 id, QWidget *parent = nullptr);
    ~MatchLiveConsoleScreen() override;

    qint64 matchId() const { return m_id; }
    // The clock as shown, in seconds, and whether it advances.
    qint64 seconds() const { return m_seconds; }
    bool isRunning() const { return m_running; }
    bool isBusy() const { return m_busy; }

private:
    void render();
    void sync(const MatchOverview &overview);
    void tick();
    void reload();
    // After a write of the match: its page and the lists of matches load again.
    void changed();
    void build(const MatchOverview &overview);
    void buildActions(const MatchGame &match);
    void buildEntry(const MatchGame &match);
    // Puts `widget` in the page's column where `former` stood (deleted), or at `slot` without it.
    void replace(QWidget *former, int slot, QWidget *widget);
    void setBusy(bool busy);
    bool idle() const;
    void showFailure(const QString &message);

    void start();
    void pause();
    void resume();
    void end(const MatchOverview &overview);
    void logEvent(const MatchOverview &overview, qint64 teamId, const QString &type);
    void setEvent(const GameEvent &event, bool valid);
    static QCoro::Task<> endMatch(std::shared_ptr<MatchesRepository> repository, qint64 matchId);

    qint64 m_id;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    std::shared_ptr<Sleeper> m_sleeper;
    std::shared_ptr<MatchesRepository> m_repository;
    ProviderSubscription<AsyncValue<MatchOverview>> m_overview;
    ui::AsyncView *m_view;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<LiveHeaderCard> m_header;
    QPointer<LiveActions> m_actions;
    QList<QPointer<LiveTeamPanel>> m_panels;
    // The team panels (or the notice that entry is closed) and what they were built for.
    struct LiveSide
    {
        qint64 teamId = 0;
        QString name;
        std::optional<QString> logo;
        bool operator==(const LiveSide &) const = default;
    };
    struct EntryState
    {
        bool inProgress = false;
        std::array<LiveSide, 2> sides;
        bool operator==(const EntryState &) const = default;
    };
    QPointer<QWidget> m_entry;
    EntryState m_entryFor;
    // The status and clock state the actions were built for.
    std::pair<qint64, bool> m_actionsFor;
    QPointer<LiveRecentEvents> m_events;
    // Whether each side's "Statistiques de jeu" is open, kept while the page is rebuilt.
    bool m_statisticsOpen[2] = {false, false};
    std::optional<MatchOverview> m_shown;

    std::unique_ptr<Ticker> m_ticker;
    qint64 m_seconds = 0;
    bool m_running = false;
    // A start, stop or resume asked for the rebuild that follows it to focus the actions.
    bool m_refocusActions = false;
    bool m_synced = false;
    bool m_busy = false;
    ui::ScreenAction m_action;
    ui::ScreenAction m_ending;
};

} // namespace kelza
