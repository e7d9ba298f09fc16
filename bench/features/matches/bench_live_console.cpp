// The live console of a running match with 10 and with 1,000 events, receiving one more
// event (the page's refresh, the overview fetched with the new event, the console brought up
// to date and painted), against a bare QListView (uniform item sizes) over a
// QStandardItemModel of the same events appending one row and painting, in the same run.
// Each is measured in CPU time of the process over alternating rounds; the medians and the
// median of the rounds' ratios (console / bare view; goal: at most 3, and flat in the count)
// are printed, with the widgets the console built per event.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_live_console

#include "core/constants/app_theme.h"
#include "features/matches/application/matches_providers.h"
#include "features/matches/data/matches_repository.h"
#include "features/matches/presentation/live/live_recent_events.h"
#include "features/matches/presentation/live/match_live_console_screen.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/system/fonts.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/theme_manager.h"
#include "support/cpu_time.h"
#include "support/virtual_sleeper.h"

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace kelza;
using namespace kelza::bench;

namespace {

constexpr int kRounds = 30;
constexpr QSize kWindow{1300, 900};
constexpr qint64 kMatchId = 5;
constexpr qint64 kHome = 10;
constexpr qint64 kAway = 20;

const QStringList &eventTypes()
{
    static const QStringList types{u"Passes Réussies"_qs, u"Tirs Cadrés"_qs, u"Corners"_qs, u"Fautes Comises"_qs,
                                   u"Buts Marqués"_qs};
    return types;
}

QString clockOf(qint64 seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

GameEvent teamEvent(qint64 id)
{
    const qint64 team = id % 2 == 0 ? kHome : kAway;
    return {id,
            kMatchId,
            team,
            team + 1,
            eventTypes().at(id % eventTypes().size()),
            clockOf(id * 5),
            1,
            GamePlayerRef{team + 1, QStringLiteral("Bamba"), QStringLiteral("Moussa"), std::nullopt}};
}

// A running match: kicked off, then `count` team events.
MatchOverview overviewWith(qint64 count)
{
    MatchOverview overview;
    overview.match.id = kMatchId;
    overview.match.idEquipeDomicile = kHome;
    overview.match.idEquipeExterieur = kAway;
    overview.match.statut = 1;
    overview.match.homeTeam = MatchTeamRef{kHome, QStringLiteral("FC Lions"), std::nullopt, std::nullopt};
    overview.match.awayTeam = MatchTeamRef{kAway, QStringLiteral("AS Aigles"), std::nullopt, std::nullopt};
    overview.events.append({1, kMatchId, 0, 0, QStringLiteral("Début de match"), QStringLiteral("00:00"), 1, {}});
    for (qint64 id = 2; id <= count + 1; ++id)
        overview.events.append(teamEvent(id));
    return overview;
}

void settle()
{
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// CPU milliseconds of `step`, the event-loop turns that follow and the paint of `window`.
template<typename Step>
double measure(QWidget &window, Step step)
{
    settle();
    window.repaint();
    const double start = cpuMs();
    step();
    settle();
    window.repaint();
    return cpuMs() - start;
}

// The overview as it stands now: a coroutine of its own (a capturing lambda's captures would
// not outlive a suspension), returning a named copy (GCC 12 mangles a dereference returned
// straight from a coroutine).
QCoro::Task<MatchOverview> copyOf(std::shared_ptr<MatchOverview> overview)
{
    MatchOverview copy = *overview;
    co_return copy;
}

// The console of a match whose overview the bench holds: the page's refresh fetches it.
struct ConsoleWindow
{
    explicit ConsoleWindow(qint64 count)
        : overview(std::make_shared<MatchOverview>(overviewWith(count)))
    {
        container.overrideWith(sleeperProvider, std::shared_ptr<Sleeper>(sleeper));
        container.overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        container.overrideWith(matchesRepositoryProvider, std::shared_ptr<MatchesRepository>());
        container.overrideWith(matchOverviewProvider, [shown = overview](Ref &, qint64) { return copyOf(shown); });
        screen = std::make_unique<MatchLiveConsoleScreen>(container, kMatchId);
        screen->resize(kWindow);
        screen->show();
        settle();
    }

    void receive()
    {
        overview->events.append(teamEvent(overview->events.size() + 1));
        screen->refreshAction()->trigger();
    }

    std::shared_ptr<test::VirtualSleeper> sleeper =
        std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual);
    std::shared_ptr<MatchOverview> overview;
    ProviderContainer container;
    std::unique_ptr<MatchLiveConsoleScreen> screen;
};

// The bare view over the same events, newest first.
struct BareWindow
{
    explicit BareWindow(qint64 count)
    {
        for (qint64 id = 2; id <= count + 1; ++id)
            add(teamEvent(id));
        view->setUniformItemSizes(true);
        view->setModel(&model);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        window.resize(kWindow);
        window.show();
        settle();
    }

    void add(const GameEvent &event)
    {
        model.insertRow(0, new QStandardItem(event.jeu + QStringLiteral(" — ") + event.temps + u'\''));
    }

    QWidget window;
    QListView *view = new QListView;
    QStandardItemModel model;
};

void run(qint64 count)
{
    ConsoleWindow mine(count);
    BareWindow bare(count);
    auto *events = mine.screen->findChild<LiveRecentEvents *>();
    const int builtBefore = events ? events->builtRows() : 0;
    std::vector<double> console, view, ratios;
    for (int round = 0; round < kRounds; ++round) {
        console.push_back(measure(*mine.screen, [&] { mine.receive(); }));
        view.push_back(measure(bare.window, [&] { bare.add(teamEvent(count + 2 + round)); }));
        ratios.push_back(console.back() / std::max(view.back(), 1e-3));
    }
    std::printf("%5lld events: console %7.2f ms   bare view %6.2f ms   ratio %5.2f   rows built per event %.2f\n",
                static_cast<long long>(count), median(console), median(view), median(ratios),
                events ? double(events->builtRows() - builtBefore) / kRounds : -1.0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    fonts::registerApplicationFonts();
    ui::ThemeManager themes;
    themes.setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    std::printf("one event received, %d rounds each, CPU time of the process\n", kRounds);
    for (const qint64 count : {10, 1000})
        run(count);
    return 0;
}
