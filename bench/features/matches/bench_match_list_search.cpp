// The match list applies a search that the server answers with 10,000 matches with their teams
// (a server that ignores "per_page"), from the Enter key to the painted window, against a bare
// QListView (uniform item sizes, stock Qt's look) over a QStringListModel that fetches the same
// answer from the same loopback server, parses it with Boost.JSON (as the client does) and
// shows one row per match (its date, teams and score) with one model reset, in the same run. Each round first empties
// both lists (a query answered with no match), then measures; the side that goes first changes from round to round. A
// side is done once it shows the matches and no row is left to build (the cards around the screen), so that the work it
// leaves for later turns is its own; the window is then painted once more, whole. It prints the medians and spreads of
// the process's CPU time and of the rounds' ratios (list / bare view; goal at most 3), and of the longest stall of the
// event loop in each side's round until that last paint (a 1 ms timer counts the loop's turns; goal for the list: none
// over 16 ms; a stall counts wall time, so a loaded machine lengthens both sides alike). Then it opens the list with
// the same answer and closes it 20 times, and prints the resident memory's growth from the end of the first cycle to
// the end of the last (goal at most 1 MB). Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_match_list_search [rounds
// [matches]]

#include "features/matches/matches_routes.h"
#include "features/matches/presentation/list/matches_list_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/record_list.h"
#include "platform/ui/text_field.h"
#include "shared/paths/matches_paths.h"
#include "support/bare_list.h"
#include "support/process_memory.h"
#include "support/rounds.h"
#include "support/screen_complete.h"
#include "support/screen_fixture.h"
#include "support/stall_watch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>

#include <boost/json/value.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace kelza;
using namespace kelza::bench;
using namespace kelza::test;

namespace {

constexpr int kDefaultMatches = 10000;
constexpr int kDefaultRounds = 15;
constexpr int kCycles = 20;
constexpr QSize kWindow{1300, 900};
const QString kListPath = QStringLiteral("/api/matches");

// A team as the server sends it within a match.
QByteArray teamRef(int id, const QByteArray &name)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"nom\":\"" + name + "\",\"logo\":null,\"lieu\":\"Abidjan\"}";
}

// The server's answer of `count` matches, each with its two teams, as the server sends them.
QByteArray page(int count)
{
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            items += ',';
        const int home = 10 + i % 40;
        const int away = 60 + i % 40;
        items += "{\"id\":" + QByteArray::number(i + 1) +
            ",\"id_utilisateur\":2,\"id_equipe_domicile\":" + QByteArray::number(home) +
            ",\"id_equipe_exterieur\":" + QByteArray::number(away) + ",\"statut\":" + QByteArray::number(i % 4) +
            ",\"date_debut\":\"2025-" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-" +
            QByteArray::number(1 + i % 28).rightJustified(2, '0') +
            " 15:00:00\",\"score_domicile\":" + QByteArray::number(i % 5) +
            ",\"score_exterieur\":" + QByteArray::number(i % 3) +
            ",\"home_team\":" + teamRef(home, "Lions de Cocody " + QByteArray::number(home)) +
            ",\"away_team\":" + teamRef(away, "Aigles du Plateau " + QByteArray::number(away)) + "}";
    }
    return "{\"data\":[" + items + "],\"current_page\":1,\"last_page\":1,\"total\":" + QByteArray::number(count) + "}";
}

// Runs the event loop until `done`, at most 60 s.
bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Outside an event loop, what was given to deleteLater goes only when asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

// Opens the match list answered with `answer` over a first page and closes it, `cycles` times;
// the resident memory's growth from the end of the first cycle, or -1 when a cycle failed.
qint64 openCloseGrowth(const QByteArray &answer, int matches, int cycles)
{
    ScreenFixture fixture;
    fixture.server.setRoute("GET", kListPath, ScriptedResponse::json(200, answer));
    fixture.signIn(member);
    fixture.start(matchesRoutes() + labelRoutes({u"/start"_qs}), u"/start"_qs, {}, kWindow.width());
    qint64 first = -1;
    for (int cycle = 0; cycle <= cycles; ++cycle) {
        Navigation(fixture.container).open(matches_paths::list());
        QPointer<MatchesListScreen> screen;
        if (!waitUntil([&] {
                screen = fixture.page<MatchesListScreen>();
                return screen && screen->list()->records().size() == matches;
            })) {
            std::fprintf(stderr, "cycle %d: the list did not open at %s\n", cycle,
                         qPrintable(fixture.router->location()));
            return -1;
        }
        fixture.window.repaint();
        Navigation(fixture.container).go(u"/start"_qs);
        if (!waitUntil([&] { return screen.isNull(); })) {
            std::fprintf(stderr, "cycle %d: the list did not close\n", cycle);
            return -1;
        }
        if (cycle == 0)
            first = residentBytes();
    }
    return residentBytes() - first;
}

// The client's match list over the loopback server.
struct ListWindow
{
    ListWindow()
    {
        fixture.server.setRoute("GET", kListPath, ScriptedResponse::json(200, page(0)));
        fixture.signIn(member);
        fixture.start(matchesRoutes(), QStringLiteral("/matches"), {}, kWindow.width());
        screen = fixture.page<MatchesListScreen>();
        fixture.window.resize(kWindow);
        waitUntil([this] { return screen->list()->face() != ui::ListTemplate::Face::Loading; });
    }

    // Applies the search `text`, answered with `count` matches, until the list shows them and
    // settled.
    bool apply(const QString &text, int count, const QByteArray &answer)
    {
        fixture.server.setRoute("GET", kListPath, ScriptedResponse::json(200, answer));
        QLineEdit *field = screen->searchField()->lineEdit();
        field->setText(text);
        field->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        return completeScreen(
            fixture.window,
            [this, count] {
                const auto face = screen->list()->face();
                return screen->list()->records().size() == count &&
                    (face == ui::ListTemplate::Face::Data || (count == 0 && face == ui::ListTemplate::Face::Empty));
            },
            false);
    }

    ScreenFixture fixture;
    MatchesListScreen *screen = nullptr;
};

// A bare list view under a search field that fetches, parses and shows the same answer.
struct BareWindow
{
    explicit BareWindow(LoopbackServer &server)
        : server(server)
    { }

    bool apply(const QString &text, int count, const QByteArray &answer)
    {
        server.setRoute("GET", kListPath, ScriptedResponse::json(200, answer));
        search->setText(text);
        const bool shown = list.fetch(
            server.url(kListPath + QStringLiteral("?nom=") + text),
            [this](const boost::json::value &reply) {
                const boost::json::array &matches = reply.at("data").as_array();
                QStringList rows;
                rows.reserve(qsizetype(matches.size()));
                for (const boost::json::value &item : matches) {
                    const boost::json::object &match = item.as_object();
                    rows.append(QStringLiteral("%1 — %2 %3 : %4 %5")
                                    .arg(jsonText(match, "date_debut"),
                                         jsonText(match.at("home_team").as_object(), "nom"),
                                         QString::number(match.at("score_domicile").to_number<qint64>()),
                                         QString::number(match.at("score_exterieur").to_number<qint64>()),
                                         jsonText(match.at("away_team").as_object(), "nom")));
                }
                list.model.setStringList(rows);
            },
            false);
        return shown && list.model.rowCount() == count;
    }

    LoopbackServer &server;
    QLineEdit *search = new QLineEdit;
    BareList list{kWindow, search};
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    prepareScreens();
    const int roundCount = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRounds;
    const QByteArray empty = page(0);
    const int matches = argc > 2 ? std::max(1, atoi(argv[2])) : kDefaultMatches;
    const QByteArray full = page(matches);

    ListWindow list;
    BareWindow bare(list.fixture.server);
    Rounds rounds;
    LongestTurns turns;
    qint64 listStall = 0;
    qint64 bareStall = 0;
    bool shown = true;
    for (int round = 0; round < roundCount; ++round) {
        const QString text = QStringLiteral("Lions %1").arg(round);
        if (!list.apply(QStringLiteral("vide %1").arg(round), 0, empty) || !bare.apply(u"vide"_qs, 0, empty)) {
            std::fprintf(stderr, "the lists did not empty\n");
            return 1;
        }
        rounds.round(
            [&] {
                return timedWithTurns(shown, listStall, list.fixture.window,
                                      [&] { return list.apply(text, matches, full); });
            },
            [&] {
                return timedWithTurns(shown, bareStall, bare.list.window,
                                      [&] { return bare.apply(text, matches, full); });
            });
        turns.add(listStall, bareStall);
        if (!shown) {
            std::fprintf(stderr, "the lists did not show %d matches\n", matches);
            return 1;
        }
    }
    std::printf("search answered with %d matches (goal: ratio <= 3)\n", matches);
    rounds.print("apply the search", "list", "bare view");
    turns.print("(goal for the list: none over 16 ms)", "list", "bare view");
    const qint64 growth = openCloseGrowth(full, matches, kCycles);
    if (growth == -1) {
        std::fprintf(stderr, "a cycle of the list did not open or close\n");
        return 1;
    }
    std::printf("resident memory after %d more open/close cycles: %+.2f MB (goal <= 1)\n", kCycles,
                double(growth) / (1024 * 1024));
    return 0;
}
