// The calendar page switching between two months of 2,000 events each (matches and activities
// spread over the weeks the month covers, about 65 a day), against a bare QListView (uniform
// item sizes, stock Qt's look) over a QStringListModel, in the same run. Both read the month from the same
// loopback server, the same JSON answer: the page through its repository, the bare view with a
// QNetworkAccessManager and Boost.JSON, one line of text per record. A step ends when the
// window shows the month asked, no row is left to build, and the window is painted. Both are
// measured in CPU time of the process over rounds that alternate which side goes first; the
// medians, the spreads and the median of the rounds' ratios (page / bare view; goal at most 3)
// are printed, with the longest turn of the event loop of each side.
//
// Then the page is opened, switched to the next month and closed 20 times over another page,
// after 2 such cycles that fill the process's bounded caches (glyphs, styles, the threads of
// the global pool, each with its allocator arena); then a bare view is built, shown with both
// months and destroyed as many times. For each, the growth from the end of the warm cycles to
// the end of the last is printed (goal: at most 1 MB of the page's):
//   - the heap in use (what is allocated and not freed: a leak shows here);
//   - the anonymous resident memory, the process's own pages, once the allocator gave back
//     the free memory it keeps (malloc_trim); in brackets, the same read just before, as the
//     process held it;
//   - the file-backed resident memory (libraries and fonts mapped from disk: pages read once
//     for good, not memory a page keeps).
// Each end is read the same way, in the same order. Run offscreen, with the number of measured
// cycles if not 20: QT_QPA_PLATFORM=offscreen ./bench_calendar_month [cycles]

#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/calendar_routes.h"
#include "features/calendar/presentation/calendar_events.h"
#include "features/calendar/presentation/calendar_screen.h"
#include "platform/json/json_codec.h"
#include "platform/routing/navigation.h"
#include "platform/system/clock_provider.h"
#include "shared/paths/activities_paths.h"
#include "support/bare_list.h"
#include "support/cpu_time.h"
#include "support/process_memory.h"
#include "support/rounds.h"
#include "support/screen_complete.h"
#include "support/screen_fixture.h"
#include "support/stall_watch.h"
#include "support/virtual_clock.h"

#include <QAbstractButton>
#include <QApplication>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <vector>

using namespace kelza;
using namespace kelza::bench;

namespace {

constexpr int kEvents = 2000;
constexpr int kRounds = 15;
constexpr int kCycles = 20;
constexpr int kWarmCycles = 2;
constexpr int kWidth = 1300;
const QDate kToday(2025, 3, 15);

// The memory of the process at one end of the cycles.
struct MemoryReading
{
    qint64 heldAnonymous = 0;
    ProcessMemory trimmed;
};

MemoryReading readMemory()
{
    MemoryReading reading;
    reading.heldAnonymous = processMemory().anonymous;
    malloc_trim(0);
    reading.trimmed = processMemory();
    return reading;
}

// Runs `cycle` for the warm-up, then `cycles` times, and prints the growth between the two ends.
template<typename Cycle>
void printGrowth(const char *what, int cycles, Cycle cycle)
{
    for (int i = 0; i < kWarmCycles; ++i)
        cycle();
    const MemoryReading first = readMemory();
    for (int i = 0; i < cycles; ++i)
        cycle();
    const MemoryReading last = readMemory();
    constexpr double mb = 1048576.0;
    std::printf("%-10s heap in use %+.2f MB, anonymous resident %+.2f MB (%+.2f MB held), file-backed %+.2f MB\n", what,
                (last.trimmed.heapInUse - first.trimmed.heapInUse) / mb,
                (last.trimmed.anonymous - first.trimmed.anonymous) / mb,
                (last.heldAnonymous - first.heldAnonymous) / mb,
                (last.trimmed.fileBacked - first.trimmed.fileBacked) / mb);
}

// The month's records: half matches, half activities, over the days of the weeks it covers. A
// record is the same whichever month asks for it: it follows from its day and its place in it.
CalendarData monthData(const QDate &month)
{
    const CalendarRequest range = CalendarRequest::of(CalendarFilter::initial(month));
    const int days = int(range.from.daysTo(range.to)) + 1;
    CalendarData data;
    for (int i = 0; i < kEvents; ++i) {
        const QDate date = range.from.addDays(i % days);
        const int slot = i / days;
        const qint64 id = date.toJulianDay() * 100 + slot;
        const QString day = date.toString(Qt::ISODate);
        const QString time = QStringLiteral("%1:00:00").arg(8 + slot % 12, 2, 10, QChar(u'0'));
        if (slot % 2 == 0) {
            MatchGame match;
            match.id = id;
            match.idEquipeDomicile = 1 + id % 40;
            match.idEquipeExterieur = 2 + id % 40;
            match.homeTeam = MatchTeamRef{match.idEquipeDomicile, QStringLiteral("Aigles %1").arg(id % 40), {}, {}};
            match.awayTeam = MatchTeamRef{match.idEquipeExterieur, QStringLiteral("Lions %1").arg(id % 40), {}, {}};
            match.dateDebut = day;
            match.heureDebut = time;
            match.statut = slot % 4;
            data.matches.append(match);
        } else {
            Activity activity;
            activity.id = id;
            activity.titre = QStringLiteral("Séance d'entraînement %1").arg(id);
            activity.contenu = QStringLiteral("Travail technique, jeu réduit et étirements.");
            activity.date = day;
            activity.heure = time;
            activity.statut = slot % 4;
            data.activities.append(activity);
        }
    }
    return data;
}

const CalendarData &dataOf(const QDate &month)
{
    static const CalendarData march = monthData(QDate(2025, 3, 1));
    static const CalendarData april = monthData(QDate(2025, 4, 1));
    return month.month() == 3 ? march : april;
}

const QString kCalendarPath = QStringLiteral("/api/calendar");

// The server's answer for a month: its matches and activities.
const QByteArray &answerOf(const QDate &month)
{
    const auto answer = [](const QDate &first) {
        const CalendarData &data = dataOf(first);
        boost::json::array matches;
        for (const MatchGame &match : data.matches)
            matches.push_back(match.toJson());
        boost::json::array activities;
        for (const Activity &activity : data.activities)
            activities.push_back(activity.toJson());
        return json::serializeJson(boost::json::object{{"matches", matches}, {"activities", activities}});
    };
    static const QByteArray march = answer(QDate(2025, 3, 1));
    static const QByteArray april = answer(QDate(2025, 4, 1));
    return month.month() == 3 ? march : april;
}

void serveMonth(test::LoopbackServer &server, const QDate &month)
{
    server.setRoute("GET", kCalendarPath, test::ScriptedResponse::json(200, answerOf(month)));
}

// The calendar page in a fixture whose server answers with the months above.
struct CalendarPage
{
    CalendarPage()
        : fixture({.pictures = false})
    {
        clock->setNow(QDateTime(kToday, QTime(10, 0)));
        fixture.container.overrideWith(clockProvider, std::shared_ptr<const Clock>(clock));
        serveMonth(fixture.server, kToday);
        fixture.signIn(test::manager);
        QList<ScreenRoute> routes = test::labelRoutes({QStringLiteral("/home")});
        routes += calendarRoutes();
        fixture.start(routes, QStringLiteral("/home"), {}, kWidth);
        fixture.window.resize(kWidth, 900);
    }

    void open()
    {
        serveMonth(fixture.server, kToday);
        Navigation(fixture.container).open(activities_paths::calendar());
        showsMonth(kToday);
    }

    // Until the page shows the month of `day`, read from the server, with its rows built.
    bool showsMonth(const QDate &day)
    {
        return completeScreen(fixture.window, [this, day] {
            auto *screen = fixture.page<CalendarScreen>();
            const AsyncValue<CalendarData> data = fixture.container.read(calendarDataProvider);
            return screen && screen->selectedDay().month() == day.month() && data.hasValue() && !data.isLoading();
        });
    }

    void close()
    {
        Navigation(fixture.container).pop();
        settle();
    }

    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            // Outside an event loop, what was deleted later goes here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // One month forward or back, until the page shows it.
    bool switchMonth(bool forward)
    {
        auto *screen = fixture.page<CalendarScreen>();
        const QDate target = forward ? QDate(2025, 4, 1) : QDate(2025, 3, 1);
        serveMonth(fixture.server, target);
        auto *button = screen->findChild<QAbstractButton *>(forward ? u"nextMonth"_qs : u"previousMonth"_qs);
        button->click();
        return showsMonth(target);
    }

    std::shared_ptr<test::VirtualClock> clock = std::make_shared<test::VirtualClock>();
    test::ScreenFixture fixture;
};

// The bare view: one row per event of the month shown, read from the same server.
struct BareWindow
{
    explicit BareWindow(test::LoopbackServer &server)
        : server(server)
    { }

    // Fetches the month, parses it and shows one line per record: the day and time texts as
    // received, and the title.
    bool show(const QDate &month)
    {
        serveMonth(server, month);
        const CalendarRequest range = CalendarRequest::of(CalendarFilter::initial(month));
        return list.fetch(
            server.url(
                kCalendarPath +
                QStringLiteral("?from=%1&to=%2").arg(range.from.toString(Qt::ISODate), range.to.toString(Qt::ISODate))),
            [this](const boost::json::value &reply) {
                const boost::json::object &answer = reply.as_object();
                QStringList rows;
                for (const boost::json::value &item : answer.at("matches").as_array()) {
                    const boost::json::object &match = item.as_object();
                    rows.append(jsonText(match, "date_debut") + u' ' + jsonText(match, "heure_debut") + u' ' +
                                jsonText(match.at("home_team").as_object(), "nom") + QStringLiteral(" - ") +
                                jsonText(match.at("away_team").as_object(), "nom"));
                }
                for (const boost::json::value &item : answer.at("activities").as_array()) {
                    const boost::json::object &activity = item.as_object();
                    rows.append(jsonText(activity, "date") + u' ' + jsonText(activity, "heure") + u' ' +
                                jsonText(activity, "titre"));
                }
                list.model.setStringList(rows);
            });
    }

    test::LoopbackServer &server;
    BareList list{QSize(kWidth, 900)};
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : kCycles;
    test::prepareScreens();
    {
        CalendarPage page;
        page.open();
        BareWindow bare(page.fixture.server);
        bare.show(QDate(2025, 3, 1));
        Rounds switches;
        LongestTurns turns;
        qint64 pageTurn = 0;
        qint64 bareTurn = 0;
        bool shown = true;
        for (int round = 0; round < kRounds; ++round) {
            const bool forward = round % 2 == 0;
            const QDate month = forward ? QDate(2025, 4, 1) : QDate(2025, 3, 1);
            switches.round([&] { return timedTurns(shown, pageTurn, [&] { return page.switchMonth(forward); }); },
                           [&] { return timedTurns(shown, bareTurn, [&] { return bare.show(month); }); });
            turns.add(pageTurn, bareTurn);
        }
        if (!shown) {
            std::fprintf(stderr, "a month did not show\n");
            return 1;
        }
        std::printf("month switch, %d events (goal: ratio <= 3)\n", kEvents);
        switches.print("month switch", "page", "bare view");
        turns.print("while switching", "page", "bare view");
        page.close();

        std::printf("%d open/close cycles after %d (goal: the page's anonymous resident <= 1 MB)\n", cycles,
                    kWarmCycles);
        printGrowth("page", cycles, [&page] {
            page.open();
            page.switchMonth(true);
            page.close();
        });
        printGrowth("bare view", cycles, [&page] {
            auto window = std::make_unique<BareWindow>(page.fixture.server);
            window->show(QDate(2025, 3, 1));
            window->show(QDate(2025, 4, 1));
            window.reset();
            page.settle();
        });
    }
    return 0;
}
