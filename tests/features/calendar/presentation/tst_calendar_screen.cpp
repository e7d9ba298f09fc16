/*
 * Drives the whole calendar page against a local server, with a fixed date and a cached set of
 * teams and competitions. CalendarFixture prepares the clock, the answer and the cache, opens the
 * page and offers ways to find its parts; the tests then click, type or resize and compare what is
 * shown with the requests the server received. Answers arrive later through the event loop, so
 * results are awaited with the QTRY macros, while plain checks state what must already hold. The
 * cases cover navigation, filters, reloads and errors, layouts, the reuse of cells and cards, and
 * what remains after closing.
 */
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/calendar_routes.h"
#include "features/calendar/presentation/calendar_screen.h"
#include "features/calendar/presentation/widgets/agenda.h"
#include "features/calendar/presentation/widgets/day_cell.h"
#include "features/calendar/presentation/widgets/day_events.h"
#include "features/calendar/presentation/widgets/event_card.h"
#include "features/calendar/presentation/widgets/month_grid.h"
#include "features/calendar/presentation/widgets/month_header.h"
#include "features/teams/application/teams_providers.h"
#include "platform/routing/navigation.h"
#include "platform/routing/placeholder_page.h"
#include "platform/system/clock_provider.h"
#include "platform/ui/async_view.h"
#include "platform/ui/card_view.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/error_state.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/segmented_choice.h"
#include "shared/paths/activities_paths.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/virtual_clock.h"
#include "support/widget_queries.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using namespace kelza;
using namespace kelza::test;
using calendar::CalendarView;
using calendar::DayCell;

namespace {

const QString kCalendar = QStringLiteral("/api/calendar");
using Query = QMap<QString, QString>;

// A match on 4 March 2025 at 15:00 and an activity the same day without time.
const QByteArray kMarch = R"({"matches": [{"id": 5, "id_utilisateur": 2, "id_equipe_domicile": 12,
    "id_equipe_exterieur": 13, "statut": 0, "date_debut": "2025-03-04", "heure_debut": "15:00:00",
    "home_team": {"id": 12, "nom": "Aigles"}, "away_team": {"id": 13, "nom": "Lions"}}],
  "activities": [{"id": 8, "id_utilisateur": 2, "titre": "Réunion du bureau", "statut": 1,
    "date": "2025-03-04"}]})";

// `count` activities on `day`, and one match on 1 April 2025.
QByteArray manyOn(const QString &day, int count)
{
    QByteArray activities;
    // The comma goes before each activity except the first. In the text, %1 is the id, used twice,
    // and %2 the day.
    for (int id = 1; id <= count; ++id)
        activities += (activities.isEmpty() ? "" : ",") +
            QStringLiteral(R"({"id": %1, "id_utilisateur": 2, "titre": "Séance %1", "statut": 0, "date": "%2"})")
                .arg(id)
                .arg(day)
                .toUtf8();
    // 1 April lies within the weeks requested for March, so the March answer contains a match that
    // is not in March. The server gives this same body for each month.
    return R"({"matches": [{"id": 5, "id_utilisateur": 2, "id_equipe_domicile": 12, "id_equipe_exterieur": 13,
        "statut": 0, "date_debut": "2025-04-01", "heure_debut": "15:00:00"}], "activities": [)" +
        activities + "]}";
}

// Also used for the competition, which needs the same fields here.
QByteArray teamJson(qint64 id, const QString &name)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"id_utilisateur\":2,\"nom\":\"" + name.toUtf8() + "\"}";
}

// The detail pages are placeholders, so a card can be followed to its address without opening a
// real detail page; /home serves as a page to return to.
QList<ScreenRoute> routes()
{
    QList<ScreenRoute> all = calendarRoutes() + labelRoutes({QStringLiteral("/home")});
    all.append(placeholderRoute(QStringLiteral("/matches/:id"), QStringLiteral("MatchDetailScreen")));
    all.append(placeholderRoute(QStringLiteral("/activities/:id"), QStringLiteral("ActivityDetailScreen")));
    return all;
}

// The calendar on 15 March 2025 over a server answering `answer`, with two teams and a
// competition cached; opened over `under` when given.
struct CalendarFixture : ScreenFixture
{
    explicit CalendarFixture(const ScriptedResponse &answer = ScriptedResponse::json(200, kMarch), int width = 1000,
                             ScreenFixtureOptions options = {.pictures = false}, const QString &under = {})
        : ScreenFixture(options)
    {
        // The page chooses its month and day from the clock when it opens, so the date and the
        // override have to be in place before start().
        clock->setNow(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
        container.overrideWith(clockProvider, std::shared_ptr<const Clock>(clock));
        // The first request goes out as the page opens, so its answer has to be set by now.
        server.setRoute("GET", kCalendar, answer);
        cacheEntity(QStringLiteral("team"), teamJson(12, QStringLiteral("Aigles")), 10);
        cacheEntity(QStringLiteral("team"), teamJson(13, QStringLiteral("Lions")), 5);
        cacheEntity(QStringLiteral("competition"), teamJson(3, QStringLiteral("Coupe du District")));
        signIn(manager);
        start(routes(), QStringLiteral("/calendar"), under, width);
        screen = page<CalendarScreen>();
    }

    // Includes the request made on opening, so the count is 1 once the page has loaded.
    int requests() const { return int(server.requestsTo(kCalendar).size()); }
    // Needs at least one request. As a map it compares names and values, not their order.
    Query lastQuery() const { return server.requestsTo(kCalendar).last().queryMap(); }

    calendar::MonthHeader *header() const { return screen->findChild<calendar::MonthHeader *>(); }
    QString monthTitle() const { return header()->title(); }
    ui::AsyncView *main() const { return screen->findChild<ui::AsyncView *>(QStringLiteral("calendarMain")); }
    calendar::MonthGrid *grid() const { return screen->findChild<calendar::MonthGrid *>(); }
    // The cards of the day's list, or of the agenda.
    ui::CardView *cards(bool agenda) const
    {
        // Looked up anew on each call, because the page may not contain this list at the moment;
        // the result is then null.
        if (agenda) {
            auto *view = screen->findChild<calendar::Agenda *>();
            return view ? view->list()->cards() : nullptr;
        }
        auto *day = screen->findChild<calendar::DayEvents *>();
        return day ? day->list()->cards() : nullptr;
    }
    // Index 0 is the 1st of the month, not the Monday the request starts from. Null without a grid
    // or beyond the last cell.
    DayCell *cellOf(int day) const { return grid() ? grid()->cells().value(day - 1) : nullptr; }
    // Tells which face is shown, not that the data is fresh: the face stays on Data during a
    // reload.
    bool showsData() const { return main()->face() == ui::AsyncView::Face::Data; }
    ui::SegmentedChoice *scope() const
    {
        return screen->findChild<ui::SegmentedChoice *>(QStringLiteral("scopeChoice"));
    }
    ui::SegmentedChoice *views() const
    {
        return screen->findChild<ui::SegmentedChoice *>(QStringLiteral("viewChoice"));
    }
    ui::DropDown *teams() const { return screen->findChild<ui::DropDown *>(QStringLiteral("teamChooser")); }
    ui::DropDown *competitions() const
    {
        return screen->findChild<ui::DropDown *>(QStringLiteral("competitionChooser"));
    }

    void click(const QString &name) const
    {
        auto *button = screen->findChild<QPushButton *>(name);
        // A failure here marks the test as failed but returns only from this helper; the calling
        // test goes on.
        QVERIFY(button);
        button->click();
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    CalendarScreen *screen = nullptr;
};

} // namespace

class TestCalendarScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void opensOnTodayAndMovesBetweenMonths()
    {
        CalendarFixture f;
        QVERIFY(f.screen);
        QTRY_VERIFY(f.showsData());
        QCOMPARE(f.monthTitle(), QStringLiteral("Mars 2025"));
        QCOMPARE(f.screen->selectedDay(), QDate(2025, 3, 15));
        // The first request already covers whole weeks, from Monday 24 February to Sunday 6 April.
        QCOMPARE(f.lastQuery(), (Query{{"from", "2025-02-24"}, {"to", "2025-04-06"}}));
        // The match and the activity of 4 March each have a chip.
        QCOMPARE(f.cellOf(4)->chipCount(), 2);
        QVERIFY(f.cellOf(15)->isToday());
        QVERIFY(f.cellOf(15)->isSelected());

        f.click(QStringLiteral("nextMonth"));
        // 1 April 2025 is a Tuesday, so the range begins on Monday 31 March.
        QTRY_COMPARE(f.lastQuery().value("from"), QStringLiteral("2025-03-31"));
        QCOMPARE(f.lastQuery().value("to"), QStringLiteral("2025-05-04"));
        QCOMPARE(f.monthTitle(), QStringLiteral("Avril 2025"));
        // Moving to another month selects its first day; the button for the current month selects
        // today again, as checked below.
        QCOMPARE(f.screen->selectedDay(), QDate(2025, 4, 1));

        f.click(QStringLiteral("currentMonth"));
        QTRY_COMPARE(f.monthTitle(), QStringLiteral("Mars 2025"));
        QCOMPARE(f.screen->selectedDay(), QDate(2025, 3, 15));
        QTRY_COMPARE(f.lastQuery().value("from"), QStringLiteral("2025-02-24"));
        QTRY_VERIFY(f.showsData());
    }

    void previousMonthCrossesTheYear()
    {
        CalendarFixture f;
        QTRY_VERIFY(f.showsData());
        // Three steps back from March 2025 give February, January and December 2024. The clicks do
        // not wait for answers, so the last query has to be December's.
        for (int step = 0; step < 3; ++step)
            f.click(QStringLiteral("previousMonth"));
        QTRY_COMPARE(f.monthTitle(), QStringLiteral("Décembre 2024"));
        QCOMPARE(f.screen->selectedDay(), QDate(2024, 12, 1));
        QTRY_COMPARE(f.lastQuery(), (Query{{"from", "2024-11-25"}, {"to", "2025-01-05"}}));
        QTRY_VERIFY(!f.header()->isLoading());
    }

    void tappingADaySelectsItWithoutFetching()
    {
        CalendarFixture f;
        QTRY_VERIFY(f.showsData());
        // Taken after the first load has finished, so any later request would come from the click.
        const int before = f.requests();
        QTest::mouseClick(f.cellOf(4), Qt::LeftButton);
        QTRY_COMPARE(f.screen->selectedDay(), QDate(2025, 3, 4));
        // The cell is looked up on every try, and may be null while the page updates.
        QTRY_VERIFY(f.cellOf(4) && f.cellOf(4)->isSelected());
        auto *panel = f.screen->findChild<QWidget *>(QStringLiteral("dayPanel"));
        QVERIFY(panel);
        QTRY_COMPARE(panel->findChildren<calendar::EventCard *>().size(), 2);
        // The activity without time comes first.
        QCOMPARE(panel->findChildren<calendar::EventCard *>().first()->accessibleName(),
                 QStringLiteral("Réunion du bureau"));
        // The events of the whole month are already there, so choosing a day needs no request.
        QCOMPARE(f.requests(), before);
    }

    void anEventCardOpensItsPage()
    {
        CalendarFixture f;
        QTRY_VERIFY(f.showsData());
        QTest::mouseClick(f.cellOf(4), Qt::LeftButton);
        // 15 March has no events, so two cards mean that the panel has moved on to 4 March.
        QTRY_VERIFY(
            f.screen->findChild<QWidget *>(QStringLiteral("dayPanel")) &&
            f.screen->findChild<QWidget *>(QStringLiteral("dayPanel"))->findChildren<calendar::EventCard *>().size() ==
                2);
        QList<calendar::EventCard *> cards =
            f.screen->findChild<QWidget *>(QStringLiteral("dayPanel"))->findChildren<calendar::EventCard *>();
        // The match is last because the activity without time precedes it. The point is in the
        // card's own coordinates, near its upper right corner.
        QTest::mouseClick(cards.last(), Qt::LeftButton, {}, QPoint(cards.last()->width() - 10, 10));
        QTRY_COMPARE(f.router->location(), QStringLiteral("/matches/5"));
    }

    void scopesKeepTheirIds()
    {
        CalendarFixture f;
        QTRY_VERIFY(f.showsData());
        // isVisibleTo() asks about the chooser within the page, whether or not the window itself
        // is on screen.
        QVERIFY(!f.teams()->isVisibleTo(f.screen));
        f.scope()->setSelectedIndex(1);
        // Index 1 is the team scope. Changing the scope is fetched at once, even though no team is
        // chosen yet and no id can be sent.
        QTRY_COMPARE(f.requests(), 2);
        QVERIFY(f.teams()->isVisibleTo(f.screen));
        QCOMPARE(f.teams()->count(), 2);
        QCOMPARE(f.teams()->currentIndex(), -1);
        QVERIFY(!f.lastQuery().contains("team_id"));

        f.teams()->setCurrentValue(qint64(13));
        QTRY_COMPARE(f.lastQuery().value("team_id"), QStringLiteral("13"));
        f.scope()->setSelectedIndex(2);
        // Requests so far: opening, team scope, team 13, competition scope. Team 13 is kept in the
        // filter but no longer sent.
        QTRY_COMPARE(f.requests(), 4);
        QVERIFY(f.competitions()->isVisibleTo(f.screen));
        QVERIFY(!f.teams()->isVisibleTo(f.screen));
        QCOMPARE(f.competitions()->currentIndex(), -1);
        QVERIFY(!f.lastQuery().contains("team_id"));
        QVERIFY(!f.lastQuery().contains("competition_id"));

        f.scope()->setSelectedIndex(1);
        QTRY_COMPARE(f.requests(), 5);
        // Back in the team scope the earlier choice returns without being made again, and is sent
        // with the fifth request.
        QCOMPARE(f.teams()->currentValue().toLongLong(), 13);
        QCOMPARE(f.lastQuery().value("team_id"), QStringLiteral("13"));
        QTRY_VERIFY(f.showsData());
    }

    void aTeamNoLongerListedShowsNoChoice()
    {
        CalendarFixture f;
        QTRY_VERIFY(f.showsData());
        // Sets the filter through its provider, because the chooser has no entry for team 99 to
        // pick.
        const CalendarFilter filter = f.container.read(calendarFilterProvider);
        f.container.read(calendarFilterProvider.notifier())
            ->setState(filter.copyWith({.scope = CalendarScope::team, .teamId = 99}));
        QTRY_COMPARE(f.lastQuery().value("team_id"), QStringLiteral("99"));
        QVERIFY(f.teams()->isVisibleTo(f.screen));
        // The id goes on being sent while the chooser shows nothing chosen; the filter is not
        // changed to match the list.
        QCOMPARE(f.teams()->currentIndex(), -1);
        QTRY_VERIFY(f.showsData());
    }

    void theChoosersKeepTheirEntries_data()
    {
        QTest::addColumn<int>("change"); // 0 a day chosen, 1 the events read again, 2 a team cached since
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("teams");
        QTest::newRow("a day chosen") << 0 << true << 2;
        QTest::newRow("the events read again") << 1 << true << 2;
        QTest::newRow("a team cached since") << 2 << false << 3;
    }

    // The choosers' entries are put again only when the teams or competitions listed changed:
    // a chosen team stays chosen, an open list stays as it is.
    void theChoosersKeepTheirEntries()
    {
        QFETCH(int, change);
        QFETCH(bool, kept);
        QFETCH(int, teams);
        CalendarFixture f;
        QTRY_VERIFY(f.showsData());
        f.scope()->setSelectedIndex(1);
        QTRY_COMPARE(f.requests(), 2);
        // A team is chosen first so that the end of the test can show that it survives each
        // change.
        f.teams()->setCurrentValue(qint64(13));
        QTRY_COMPARE(f.lastQuery().value("team_id"), QStringLiteral("13"));
        QTRY_VERIFY(f.showsData());
        // The spies start only now, so removals during the set-up do not count. Entries that are
        // put again have their old rows removed first, which is what the spies notice.
        QSignalSpy teamRemovals(f.teams()->comboBox()->model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy competitionRemovals(f.competitions()->comboBox()->model(), &QAbstractItemModel::rowsRemoved);
        if (change == 0) {
            QTest::mouseClick(f.cellOf(4), Qt::LeftButton);
            QTRY_COMPARE(f.screen->selectedDay(), QDate(2025, 3, 4));
        } else if (change == 1) {
            const int before = f.requests();
            // Makes the provider read again with the same filter, which shows as exactly one more
            // request.
            f.container.invalidate(calendarDataProvider);
            QTRY_COMPARE(f.requests(), before + 1);
            QTRY_VERIFY(!f.header()->isLoading());
        } else {
            // Cached before the list is invalidated, so that the new read finds three teams.
            f.cacheEntity(QStringLiteral("team"), teamJson(14, QStringLiteral("Buffles")), 1);
            f.container.invalidate(teamsListProvider);
            QTRY_COMPARE(f.teams()->count(), teams);
        }
        QCOMPARE(teamRemovals.isEmpty(), kept);
        // The competitions do not change in any row, so their list has to stay untouched even when
        // the teams are put again.
        QVERIFY(competitionRemovals.isEmpty());
        QCOMPARE(f.teams()->count(), teams);
        QCOMPARE(f.teams()->currentValue().toLongLong(), 13);
    }

    void searchingSendsOneRequestPerPause()
    {
        // With manual waits the delay of the search field passes only when the test advances it,
        // so the pause can be measured exactly.
        CalendarFixture f(ScriptedResponse::json(200, kMarch), 1000,
                          {.waits = VirtualSleeper::Mode::Manual, .pictures = false});
        QTRY_VERIFY(f.showsData());
        auto *edit = f.screen->findChild<ui::DebouncedSearchField *>()->findChild<QLineEdit *>();
        edit->setFocus();
        // Typed without advancing the clock, so the seven characters fall within one pause.
        QTest::keyClicks(edit, QStringLiteral(" Lions "));
        f.sleeper->advance(std::chrono::milliseconds(399));
        // Just short of the 400 ms pause: only the opening request exists. One more millisecond
        // sends the search.
        QCOMPARE(f.requests(), 1);
        f.sleeper->advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(f.requests(), 2);
        // The blanks typed around the word are not sent.
        QCOMPARE(f.lastQuery().value("search"), QStringLiteral("Lions"));
        QTRY_VERIFY(f.showsData());
        // The same text again is a new filter: it is fetched again.
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(f.requests(), 3);
        QTRY_VERIFY(f.showsData());
    }

    void aReloadKeepsTheEventsShown()
    {
        CalendarFixture f;
        QTRY_VERIFY(f.showsData());
        // The delay leaves time to see the page while the reload is still running.
        f.server.setRoute("GET", kCalendar,
                          ScriptedResponse::json(200, R"({"matches": [], "activities": []})")
                              .withDelay(std::chrono::milliseconds(800)));
        f.scope()->setSelectedIndex(1);
        QTRY_VERIFY(f.header()->isLoading());
        // During the reload the old events stay, with their two chips, and only the header shows
        // that something is loading. The empty answer replaces them when it arrives.
        QVERIFY(f.showsData());
        QCOMPARE(f.cellOf(4)->chipCount(), 2);
        QTRY_VERIFY(!f.header()->isLoading());
        QTRY_COMPARE(f.cellOf(4)->chipCount(), 0);
    }

    void aFailedReloadKeepsTheEventsShown()
    {
        CalendarFixture f;
        QTRY_VERIFY(f.showsData());
        f.server.setRoute("GET", kCalendar, ScriptedResponse::json(500, R"({"message": "Calendrier indisponible."})"));
        f.scope()->setSelectedIndex(2);
        // Waiting for the request first matters: before the reload starts the header is not
        // loading either, and the next check would pass too early.
        QTRY_COMPARE(f.requests(), 2);
        QTRY_VERIFY(!f.header()->isLoading());
        QVERIFY(f.showsData());
        QCOMPARE(f.cellOf(4)->chipCount(), 2);
        // The error stays out of sight here, because there are still events to show.
        QVERIFY(shown<ui::ErrorState>(*f.screen).isEmpty());
    }

    void theErrorPanelShowsOnlyWithoutData()
    {
        // The very first read fails, so there is nothing older to fall back on and the error takes
        // the place of the events.
        CalendarFixture f(ScriptedResponse::json(500, R"({"message": "Calendrier indisponible."})"));
        QTRY_COMPARE(f.main()->face(), ui::AsyncView::Face::Error);
        QVERIFY(!f.header()->isLoading());
        QCOMPARE(f.monthTitle(), QStringLiteral("Mars 2025"));
        // The answer has to change before the retry, or the second read would fail like the first.
        f.server.setRoute("GET", kCalendar, ScriptedResponse::json(200, kMarch));
        QAbstractButton *retry = buttonReading(*f.screen, QStringLiteral("Réessayer"));
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY(f.showsData());
        QCOMPARE(f.cellOf(4)->chipCount(), 2);
    }

    void resizingKeepsTheDayAndTheView()
    {
        CalendarFixture f;
        QTRY_VERIFY(f.showsData());
        // A width of 1000 puts the day's events beside the grid; at 700 the page takes its narrow
        // form.
        QVERIFY(f.screen->isWide());
        QTest::mouseClick(f.cellOf(20), Qt::LeftButton);
        QTRY_COMPARE(f.screen->selectedDay(), QDate(2025, 3, 20));
        f.window.resize(700, f.window.height());
        QTRY_VERIFY(!f.screen->isWide());
        QTRY_VERIFY(f.screen->findChild<QWidget *>(QStringLiteral("dayEvents")));
        QCOMPARE(f.screen->selectedDay(), QDate(2025, 3, 20));
        // The chosen day has to survive the change of form, both in the page's state and in the
        // cell that shows it.
        QVERIFY(f.cellOf(20)->isSelected());

        // Chosen while narrow, so that widening shows whether the view is carried over as well.
        f.views()->setSelectedIndex(1);
        QCOMPARE(f.screen->view(), CalendarView::agenda);
        f.window.resize(1200, f.window.height());
        QTRY_VERIFY(f.screen->isWide());
        QCOMPARE(f.screen->view(), CalendarView::agenda);
        QCOMPARE(f.views()->selectedIndex(), 1);
        QCOMPARE(f.screen->selectedDay(), QDate(2025, 3, 20));
    }

    // A day of 2,000 events builds the cards near the screen only, in every form of the page.
    void aLongDayBuildsOnlyWhatShows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("agenda");
        QTest::newRow("wide: the day panel") << 1000 << false;
        QTest::newRow("narrow: the day under the grid") << 700 << false;
        QTest::newRow("the agenda") << 1000 << true;
    }

    void aLongDayBuildsOnlyWhatShows()
    {
        QFETCH(int, width);
        QFETCH(bool, agenda);
        // The events are put on today, which is selected on opening, so the day's list is full
        // without a click.
        CalendarFixture f(ScriptedResponse::json(200, manyOn(QStringLiteral("2025-03-15"), 2000)), width);
        QTRY_VERIFY(f.showsData());
        if (agenda)
            f.views()->setSelectedIndex(1);
        ui::CardView *cards = f.cards(agenda);
        QVERIFY(cards);
        // Cards are built after the list is shown, so the count is awaited; pending events are
        // then handled before the upper limit is checked.
        QTRY_VERIFY(cards->buildCount() > 0);
        QCoreApplication::processEvents();
        QVERIFY2(cards->buildCount() < 100, qPrintable(QString::number(cards->buildCount())));
        // Keys cover every entry, built or not. The agenda has one more for the heading of its
        // single day; the match on 1 April is not listed under March.
        QCOMPARE(cards->keys().size(), agenda ? 2001 : 2000);
        if (!agenda) {
            const auto *count = f.screen->findChild<QLabel *>(QStringLiteral("dayCount"));
            // The label counts the events, not the cards built for them.
            QCOMPARE(count->text(), QStringLiteral("2000 événement(s)"));
        }
    }

    // Switching month and back keeps the grid's cells and the cards of the events that did
    // not change; only the other month's cards are built.
    void switchingMonthAndBackKeepsWhatDidNotChange_data()
    {
        QTest::addColumn<bool>("agenda");
        QTest::newRow("month") << false;
        QTest::newRow("agenda") << true;
    }

    void switchingMonthAndBackKeepsWhatDidNotChange()
    {
        QFETCH(bool, agenda);
        CalendarFixture f(ScriptedResponse::json(200, manyOn(QStringLiteral("2025-03-15"), 2)));
        QTRY_VERIFY(f.showsData());
        if (agenda)
            f.views()->setSelectedIndex(1);
        ui::CardView *cards = f.cards(agenda);
        // An activity's key is twice its id plus 1 and a match's is twice its id, so activity 2
        // has 5 and a match with the same id would have 4. The two kinds cannot collide in one
        // list.
        QTRY_VERIFY(cards->cardOf(2 * 2 + 1) && cards->cardOf(2 * 2 + 1)->isVisible());
        // A QPointer turns null when its widget is deleted, so a card that was thrown away and
        // built again cannot pass for the old one.
        const QPointer<QWidget> first = cards->cardOf(1 * 2 + 1);
        const QPointer<QWidget> second = cards->cardOf(2 * 2 + 1);
        const QPointer<calendar::MonthGrid> grid = f.grid();
        const QList<DayCell *> cells = grid->cells();
        // From here April should add one card in the month view, its match, and two in the agenda,
        // the match and its day heading. Returning to March should add none.
        const int builds = cards->buildCount();

        f.click(QStringLiteral("nextMonth"));
        QTRY_COMPARE(f.lastQuery().value("from"), QStringLiteral("2025-03-31"));
        QTRY_VERIFY(!f.header()->isLoading());
        // April's match: its card only.
        QTRY_VERIFY(cards->cardOf(5 * 2) && cards->cardOf(5 * 2)->isVisible());
        f.click(QStringLiteral("previousMonth"));
        QTRY_COMPARE(f.lastQuery().value("from"), QStringLiteral("2025-02-24"));
        QTRY_VERIFY(!f.header()->isLoading());
        // Fails if the card was deleted meanwhile, and otherwise waits until it is shown again.
        QTRY_VERIFY(second && second->isVisible());

        QCOMPARE(cards, f.cards(agenda));
        QCOMPARE(cards->cardOf(1 * 2 + 1), first.data());
        QCOMPARE(cards->cardOf(2 * 2 + 1), second.data());
        // The day headings of the agenda are kept too.
        QCOMPARE(cards->buildCount() - builds, agenda ? 2 : 1);
        QCOMPARE(f.grid(), grid.data());
        // The same cell object as before, not merely an equal one.
        QCOMPARE(f.grid()->cells().first(), cells.first());
        QCOMPARE(f.grid()->cells().size(), cells.size());
        QVERIFY(f.cellOf(15)->isSelected());
    }

    // A wide window shrinks to 600: the side-by-side panes hold it no wider.
    void shrinksToANarrowWindow_data()
    {
        QTest::addColumn<bool>("agenda");
        QTest::newRow("month") << false;
        QTest::newRow("agenda") << true;
    }

    void shrinksToANarrowWindow()
    {
        QFETCH(bool, agenda);
        CalendarFixture f(ScriptedResponse::json(200, kMarch), 1300);
        QTRY_VERIFY(f.showsData());
        QVERIFY(f.screen->isWide());
        if (agenda)
            f.views()->setSelectedIndex(1);
        // Lets pending layout work finish, so that the size hint below belongs to the view just
        // chosen.
        QCoreApplication::processEvents();
        // Checked while the page is still wide: the minimum of a layout limits how far its window
        // can shrink, so a larger value would stop the resize below short of 600.
        QVERIFY2(f.screen->minimumSizeHint().width() <= 600,
                 qPrintable(QString::number(f.screen->minimumSizeHint().width())));
        f.window.resize(600, f.window.height());
        QTRY_COMPARE(f.window.width(), 600);
        QTRY_VERIFY(!f.screen->isWide());
        // The narrow form has to fit as well, not only the wide one it replaced.
        QVERIFY(f.screen->minimumSizeHint().width() <= 600);
    }

    void theAgendaOfAMonthWithoutEvents()
    {
        CalendarFixture f;
        QTRY_VERIFY(f.showsData());
        f.views()->setSelectedIndex(1);
        // Changing the view uses the events already read, so the data is there without waiting.
        QVERIFY(f.showsData());
        QTRY_COMPARE(f.screen->findChildren<calendar::EventCard *>().size(), 2);
        f.click(QStringLiteral("nextMonth"));
        // The server still answers with the events of March. None of them falls in April, so the
        // read succeeds and yet the agenda is empty.
        QTRY_COMPARE(f.main()->face(), ui::AsyncView::Face::Empty);
        QStringList texts;
        for (const QLabel *label : shown<QLabel>(*f.screen))
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Aucun événement ce mois-ci")));
        QVERIFY(texts.contains(QStringLiteral("Changez de mois ou de filtre.")));
    }

    void closingThePageLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("agenda");
        QTest::newRow("month, side by side") << 1300 << false;
        QTest::newRow("month, narrow") << 600 << false;
        QTest::newRow("agenda") << 1300 << true;
    }

    // Opened, moved to the next month and back, then closed: each time the page goes with its
    // providers, and the widgets alive are as many as after the first time.
    void closingThePageLeavesNothingBehind()
    {
        QFETCH(int, width);
        QFETCH(bool, agenda);
        // Opened over /home, so that closing the page has somewhere to return to.
        CalendarFixture f(ScriptedResponse::json(200, manyOn(QStringLiteral("2025-03-15"), 30)), width,
                          {.pictures = false}, QStringLiteral("/home"));
        // Stands for "not measured yet" until the first round ends.
        qsizetype widgetsAfterFirst = -1;
        // The fixture has already opened the page for the first round; later rounds open it
        // through Navigation.
        for (int cycle = 0; cycle < 3; ++cycle) {
            if (cycle > 0)
                Navigation(f.container).open(activities_paths::calendar());
            // The assignment is repeated on each try until the new page exists. It is needed in
            // every round, because the previous page has been deleted and its pointer no longer
            // holds.
            QTRY_VERIFY((f.screen = f.page<CalendarScreen>()) && f.showsData());
            if (agenda)
                f.views()->setSelectedIndex(1);
            // Makes sure that cards were really built, since otherwise there would be nothing that
            // could be left behind.
            QCOMPARE(f.cards(agenda)->findChildren<calendar::EventCard *>().isEmpty(), false);
            f.click(QStringLiteral("nextMonth"));
            QTRY_COMPARE(f.monthTitle(), QStringLiteral("Avril 2025"));
            f.click(QStringLiteral("previousMonth"));
            QTRY_COMPARE(f.monthTitle(), QStringLiteral("Mars 2025"));
            // The reload has to end before the page is closed, so that each round closes in the
            // same state.
            QTRY_VERIFY(!f.header()->isLoading() && f.showsData());

            const QPointer<CalendarScreen> page = f.screen;
            QVERIFY(Navigation(f.container).pop());
            // Popping the page does not have to delete it at once, so the deletion is awaited, and
            // after it the release of the providers.
            QTRY_VERIFY(page.isNull());
            QTRY_VERIFY(!f.container.contains(calendarDataProvider));
            QTRY_VERIFY(!f.container.contains(calendarFilterProvider));
            // allWidgets() also counts hidden widgets and those without a parent, so a forgotten
            // card would show up here.
            const qsizetype widgets = QApplication::allWidgets().size();
            // Taken after the first round and not before it, so widgets created once and then kept
            // do not count as left behind. Growth from round to round does.
            if (cycle == 0)
                widgetsAfterFirst = widgets;
            QCOMPARE(widgets, widgetsAfterFirst);
        }
    }
};

// Unlike the other calendar tests, this one creates widgets, which need a QApplication, so it does
// not use the guiless main.
KELZA_TEST_MAIN(TestCalendarScreen)
#include "tst_calendar_screen.moc"
