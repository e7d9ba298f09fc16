// The live console of a running match with 10, 300 and 1,000 events, receiving one more
// event: the page's refresh reads the match's overview from the loopback server (every event
// the match has, as the real page does on each event), parses it, brings the console up to
// date and paints, until the new event shows and no row is left to build. Against a bare
// QListView (uniform item sizes, stock Qt's look) over a QStringListModel that reads the same
// overview from the same server, parses it with Boost.JSON and shows what the console lists:
// one line for each of the newest twelve events, newest first, in the same run. Each is
// measured in CPU time of the process over rounds that alternate which side goes first; the
// medians, the spreads and the median of the rounds' ratios (console / bare view; goal: at most
// 3, and flat in the count) are printed, with the rows the console built per event and the
// longest turn of the event loop of each side.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_live_console

#include "features/matches/application/matches_providers.h"
#include "features/matches/matches_routes.h"
#include "features/matches/presentation/live/live_recent_events.h"
#include "features/matches/presentation/live/match_live_console_screen.h"
#include "platform/json/json_codec.h"
#include "platform/ui/refresh_action.h"
#include "support/bare_list.h"
#include "support/cpu_time.h"
#include "support/rounds.h"
#include "support/screen_complete.h"
#include "support/screen_fixture.h"
#include "support/stall_watch.h"

#include <QAction>
#include <QApplication>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cstdio>
#include <memory>

using namespace kelza;
using namespace kelza::bench;

namespace {

constexpr int kRounds = 15;
constexpr QSize kWindow{1300, 900};
constexpr qint64 kMatchId = 5;
constexpr qint64 kHome = 10;
constexpr qint64 kAway = 20;
const QString kOverviewPath = QStringLiteral("/api/matches/5/overview");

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

// The overview of a running match, kicked off, then with `count` team events, as the server
// answers it.
QByteArray overviewJson(qint64 count)
{
    MatchGame match;
    match.id = kMatchId;
    match.idEquipeDomicile = kHome;
    match.idEquipeExterieur = kAway;
    match.statut = 1;
    match.homeTeam = MatchTeamRef{kHome, QStringLiteral("FC Lions"), std::nullopt, std::nullopt};
    match.awayTeam = MatchTeamRef{kAway, QStringLiteral("AS Aigles"), std::nullopt, std::nullopt};
    boost::json::array events;
    events.push_back(
        GameEvent{1, kMatchId, 0, 0, QStringLiteral("Début de match"), QStringLiteral("00:00"), 1, {}}.toJson());
    for (qint64 id = 2; id <= count + 1; ++id)
        events.push_back(teamEvent(id).toJson());
    return json::serializeJson(boost::json::object{{"match", match.toJson()}, {"evenements", events}});
}

// The console of the match over the loopback server, on a page of its own.
struct ConsoleWindow
{
    explicit ConsoleWindow(qint64 count)
        : fixture({.waits = test::VirtualSleeper::Mode::Manual, .pictures = false})
        , events(count + 1)
    {
        fixture.signIn(test::manager);
        fixture.server.setRoute("GET", kOverviewPath, test::ScriptedResponse::json(200, overviewJson(count)));
        fixture.start(matchesRoutes() + test::labelRoutes({QStringLiteral("/matches")}),
                      QStringLiteral("/matches/5/live"), QStringLiteral("/matches"), kWindow.width());
        fixture.window.resize(kWindow);
        complete();
    }

    MatchLiveConsoleScreen *screen() const { return fixture.page<MatchLiveConsoleScreen>(); }

    // Until the console shows the events the server has, with its rows built.
    bool complete()
    {
        return completeScreen(fixture.window, [this] {
            const AsyncValue<MatchOverview> overview = fixture.container.read(matchOverviewProvider(kMatchId));
            return screen() && overview.hasValue() && !overview.isLoading() && overview.value().events.size() == events;
        });
    }

    // The server has one more event; the page's refresh reads it.
    bool receive(const QByteArray &answer)
    {
        fixture.server.setRoute("GET", kOverviewPath, test::ScriptedResponse::json(200, answer));
        ++events;
        screen()->refreshAction()->trigger();
        return complete();
    }

    test::ScreenFixture fixture;
    qsizetype events;
};

// The bare view: reads the same overview and shows its events, newest first.
struct BareWindow
{
    explicit BareWindow(test::LoopbackServer &server)
        : server(server)
    {
        read();
    }

    bool read()
    {
        return list.fetch(server.url(kOverviewPath), [this](const boost::json::value &answer) {
            const boost::json::array &events = answer.at("evenements").as_array();
            QStringList rows;
            for (auto event = events.rbegin(); event != events.rend() && rows.size() < LiveRecentEvents::shownEvents;
                 ++event)
                rows.append(jsonText(event->as_object(), "jeu") + QStringLiteral(" — ") +
                            jsonText(event->as_object(), "temps") + u'\'');
            list.model.setStringList(rows);
        });
    }

    test::LoopbackServer &server;
    BareList list{kWindow};
};

bool run(qint64 count)
{
    ConsoleWindow mine(count);
    BareWindow bare(mine.fixture.server);
    auto *recent = mine.screen()->findChild<LiveRecentEvents *>();
    const int builtBefore = recent ? recent->builtRows() : 0;
    Rounds rounds;
    LongestTurns turns;
    qint64 mineTurn = 0;
    qint64 bareTurn = 0;
    bool shown = true;
    for (int round = 0; round < kRounds; ++round) {
        // The answer with one more event, made before either side's clock starts.
        const QByteArray answer = overviewJson(mine.events);
        rounds.round([&] { return timedTurns(shown, mineTurn, [&] { return mine.receive(answer); }); },
                     [&] { return timedTurns(shown, bareTurn, [&] { return bare.read(); }); });
        turns.add(mineTurn, bareTurn);
    }
    std::printf("%5lld events, rows built per event %.2f\n", static_cast<long long>(count),
                recent ? double(recent->builtRows() - builtBefore) / kRounds : -1.0);
    rounds.print("one event received", "console", "bare view");
    turns.print("while receiving it", "console", "bare view");
    return shown;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    test::prepareScreens();
    std::printf("one event received, %d rounds each, CPU time of the process (goal: ratio <= 3)\n", kRounds);
    for (const qint64 count : {10, 300, 1000}) {
        if (!run(count)) {
            std::fprintf(stderr, "the new event did not show\n");
            return 1;
        }
    }
    return 0;
}
