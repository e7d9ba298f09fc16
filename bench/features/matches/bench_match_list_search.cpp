// The match list applies a search that the server answers with 10,000 matches (a server that
// ignores "per_page"), from the Enter key to the painted window, against a bare QListView
// (uniform item sizes) over a QStandardItemModel that fetches the same answer from the same
// loopback server, parses it with QJsonDocument and shows one row per match, in the same run.
// Each round first empties both lists (a query answered with no match), then measures. A side
// is done once it shows the matches and its event loop ran a further 100 ms, so that the work
// it leaves for later turns (the cards around the screen) is its own; the window is then
// painted once more, whole. It prints the medians of the process's CPU time, the median of the
// rounds' ratios (list / bare view; goal at most 3) and the longest stall of the event loop
// during each side's rounds until that last paint (a 1 ms timer counts the loop's turns; goal
// for the list at most 16 ms; a stall counts wall time, so a loaded machine lengthens both
// sides alike). Then it opens the list with the same
// answer and closes it 20 times, and prints the resident memory's growth from the end of the
// first cycle to the end of the last (goal at most 1 MB).
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_match_list_search [rounds [matches]]

#include "features/matches/matches_routes.h"
#include "features/matches/presentation/list/matches_list_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/record_list.h"
#include "platform/ui/text_field.h"
#include "shared/paths/matches_paths.h"
#include "support/cpu_time.h"
#include "support/process_memory.h"
#include "support/screen_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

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
constexpr int kDefaultRounds = 9;
constexpr int kCycles = 20;
constexpr QSize kWindow{1300, 900};
constexpr int kSettleMs = 100;
const QString kListPath = QStringLiteral("/api/matches");

QByteArray page(int count)
{
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            items += ',';
        items += "{\"id\":" + QByteArray::number(i + 1) +
            ",\"id_utilisateur\":2,\"id_equipe_domicile\":10,\"id_equipe_exterieur\":20,\"statut\":" +
            QByteArray::number(i % 4) + ",\"date_debut\":\"2025-" +
            QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-" +
            QByteArray::number(1 + i % 28).rightJustified(2, '0') +
            " 15:00:00\",\"score_domicile\":" + QByteArray::number(i % 5) +
            ",\"score_exterieur\":" + QByteArray::number(i % 3) + "}";
    }
    return "{\"data\":[" + items + "],\"current_page\":1,\"last_page\":1,\"total\":" + QByteArray::number(count) + "}";
}

// The longest time between two turns of the event loop while it runs.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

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

// Runs the event loop for `ms` without spinning: what a side posted for later turns runs.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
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
        const bool shown = waitUntil([this, count] {
            const auto face = screen->list()->face();
            return screen->list()->records().size() == count &&
                (face == ui::ListTemplate::Face::Data || (count == 0 && face == ui::ListTemplate::Face::Empty));
        });
        settle(kSettleMs);
        return shown;
    }

    ScreenFixture fixture;
    MatchesListScreen *screen = nullptr;
};

// A bare list view that fetches, parses and shows the same answer.
struct BareWindow
{
    explicit BareWindow(LoopbackServer &server)
        : server(server)
    {
        view->setUniformItemSizes(true);
        view->setModel(&model);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(search);
        layout->addWidget(view);
        window.resize(kWindow);
        window.show();
    }

    bool apply(const QString &text, int count, const QByteArray &answer)
    {
        server.setRoute("GET", kListPath, ScriptedResponse::json(200, answer));
        search->setText(text);
        QNetworkReply *reply = network.get(QNetworkRequest(server.url(kListPath + QStringLiteral("?nom=") + text)));
        bool done = false;
        QObject::connect(reply, &QNetworkReply::finished, [this, reply, &done] {
            model.clear();
            const QJsonArray rows = QJsonDocument::fromJson(reply->readAll()).object().value(u"data").toArray();
            for (const QJsonValue &row : rows) {
                const QJsonObject match = row.toObject();
                model.appendRow(new QStandardItem(QStringLiteral("Match %1 — %2 — %3 : %4")
                                                      .arg(match.value(u"id").toInteger())
                                                      .arg(match.value(u"date_debut").toString())
                                                      .arg(match.value(u"score_domicile").toInteger())
                                                      .arg(match.value(u"score_exterieur").toInteger())));
            }
            reply->deleteLater();
            done = true;
        });
        const bool shown = waitUntil([&] { return done && model.rowCount() == count; });
        settle(kSettleMs);
        return shown;
    }

    LoopbackServer &server;
    QWidget window;
    QLineEdit *search = new QLineEdit;
    QListView *view = new QListView;
    QStandardItemModel model;
    QNetworkAccessManager network;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    prepareScreens();
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRounds;
    const QByteArray empty = page(0);
    const int matches = argc > 2 ? std::max(1, atoi(argv[2])) : kDefaultMatches;
    const QByteArray full = page(matches);

    ListWindow list;
    BareWindow bare(list.fixture.server);
    StallWatch stalls;
    std::vector<double> listTimes, bareTimes, ratios;
    qint64 longestStall = 0;
    qint64 longestBareStall = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString text = QStringLiteral("Lions %1").arg(round);
        if (!list.apply(QStringLiteral("vide %1").arg(round), 0, empty) || !bare.apply(u"vide"_qs, 0, empty)) {
            std::fprintf(stderr, "the lists did not empty\n");
            return 1;
        }
        stalls.start();
        double start = cpuMs();
        const bool listShown = list.apply(text, matches, full);
        longestStall = std::max(longestStall, stalls.stop());
        list.fixture.window.repaint();
        const double listTime = cpuMs() - start;
        stalls.start();
        start = cpuMs();
        const bool bareShown = bare.apply(text, matches, full);
        longestBareStall = std::max(longestBareStall, stalls.stop());
        bare.window.repaint();
        const double bareTime = cpuMs() - start;
        if (!listShown || !bareShown) {
            std::fprintf(stderr, "the lists did not show %d matches\n", matches);
            return 1;
        }
        listTimes.push_back(listTime);
        bareTimes.push_back(bareTime);
        ratios.push_back(listTime / std::max(bareTime, 1e-3));
    }
    std::printf("search answered with %d matches: list %7.1f ms   bare view %7.1f ms   ratio %5.2f (goal <= 3)\n",
                matches, median(listTimes), median(bareTimes), median(ratios));
    std::printf("longest stall of the event loop: list %lld ms (goal <= 16), bare view %lld ms\n",
                static_cast<long long>(longestStall), static_cast<long long>(longestBareStall));
    const qint64 growth = openCloseGrowth(full, matches, kCycles);
    if (growth == -1) {
        std::fprintf(stderr, "a cycle of the list did not open or close\n");
        return 1;
    }
    std::printf("resident memory after %d more open/close cycles: %+.2f MB (goal <= 1)\n", kCycles,
                double(growth) / (1024 * 1024));
    return 0;
}
