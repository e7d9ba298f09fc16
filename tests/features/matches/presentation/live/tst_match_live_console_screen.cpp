/*
 * Runs the live console of match 5 against scripted server answers and a sleeper that moves only
 * on demand. Console signs in, scripts the overview, opens the page and waits for its clock; its
 * destructor closes the page and checks that no wait survives. A test changes the overview's
 * answer before it presses a button or refreshes, because a successful action fetches the overview
 * again and the page is redrawn from it. Everything is then read from the visible widgets, mostly
 * by object name or text, and from the requests the server recorded.
 */
#include "features/matches/matches_routes.h"
#include "features/matches/presentation/live/live_clock_pill.h"
#include "features/matches/presentation/live/live_recent_events.h"
#include "features/matches/presentation/live/live_team_panel.h"
#include "features/matches/presentation/live/match_live_console_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/expandable_section.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/refresh_action.h"
#include "shared/widgets/surface_card.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <boost/json/object.hpp>

using namespace kelza;
using namespace kelza::test;
using namespace std::chrono_literals;

namespace {

// The console loads and reloads from the overview. The events path receives a recorded event, and
// the match itself is read again after an event is recorded or its status changed.
const QString kOverviewPath = QStringLiteral("/api/matches/5/overview");
const QString kMatchPath = QStringLiteral("/api/matches/5");
const QString kEventsPath = QStringLiteral("/api/matches/5/events");

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// A team's event (team 10 at home, 20 away) or, with team 0, one of the match's.
QByteArray eventJson(qint64 id, qint64 team, const QByteArray &jeu, const QByteArray &temps, qint64 statut = 1)
{
    // A team's player takes the id team + 1, so team 10 has player 11 and team 20 has player 21; a
    // match-level event has a null player and user 0.
    const QByteArray player =
        team == 0 ? "null" : R"({"id": )" + number(team + 1) + R"(, "nom": "Bamba", "prenoms": "Moussa"})";
    // The texts go into the JSON unescaped, so jeu and temps must hold no double quote or
    // backslash.
    return R"({"id": )" + number(id) + R"(, "id_match": 5, "id_equipe": )" + number(team) + R"(, "id_utilisateur": )" +
        number(team == 0 ? 0 : team + 1) + R"(, "jeu": ")" + jeu + R"(", "temps": ")" + temps + R"(", "statut": )" +
        number(statut) + R"(, "player": )" + player + "}";
}

// A status of 1 marks a convoked player and 0 one who is not; the player picker chooses between
// them on this value.
QByteArray playerJson(qint64 id, const QByteArray &nom, qint64 statut)
{
    return R"({"id": )" + number(id) + R"(, "nom": ")" + nom +
        R"(", "prenoms": "Joueur", "poste": "Milieu",)"
        R"( "statut": )" +
        number(statut) + "}";
}

// The tests fill this by position, as in {1, {...}}, so the status and the events must stay the
// first two fields, in this order.
struct Overview
{
    qint64 statut = 1;
    // Oldest first, as JSON objects already written out. The page lists them the other way round,
    // so the last one here is its first row.
    QList<QByteArray> events;
    // Both selections are the text of a whole JSON array, brackets included, and are inserted as
    // they stand.
    QByteArray homeSelection = "[]";
    QByteArray awaySelection = "[]";
    // When false, the two club objects are left out while the team ids stay, which is the case of
    // a match whose clubs have no name to show.
    bool teams = true;

    // The score is always 2 - 1, whatever the events say: running() holds a single goal. A header
    // showing 2 - 1 therefore took it from the scores and did not count events.
    QByteArray json() const
    {
        // Starts with its own comma because it follows the scores; left empty, it still leaves
        // valid JSON.
        const QByteArray teamsJson = teams ? R"(, "home_team": {"id": 10, "nom": "FC Lions"},)"
                                             R"( "away_team": {"id": 20, "nom": "AS Aigles"})"
                                           : QByteArray();
        return R"({"match": {"id": 5, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20,)"
               R"( "statut": )" +
            number(statut) +
            R"(, "scores": [{"id": 1, "id_equipe": 10, "buts": 2}, {"id": 2, "id_equipe": 20, "buts": 1}])" +
            teamsJson + R"(}, "evenements": [)" + events.join(", ") + R"(], "selection_domicile": )" + homeSelection +
            R"(, "selection_exterieur": )" + awaySelection + "}";
    }
};

// Kicked off, a goal at 30:10, still running.
Overview running()
{
    return {1, {eventJson(1, 0, "Début de match", "12:05"), eventJson(2, 10, "Buts Marqués", "30:10")}};
}

// Stopped at half-time.
Overview paused()
{
    return {1,
            {eventJson(1, 0, "Début de match", "00:00"), eventJson(2, 10, "Buts Marqués", "30:10"),
             eventJson(3, 0, "Pause", "45:00")}};
}

// The answer to the read of the match that follows a recorded or changed event. It has neither
// scores nor clubs, and the action still succeeds with it.
const QByteArray kMatchJson =
    R"({"id": 5, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20, "statut": 1})";

// The console of match 5, opened over a page reading "/matches", with the screens' waits in
// virtual time: the clock moves only when the test moves the sleeper.
struct Console
{
    ScreenFixture f{{.waits = VirtualSleeper::Mode::Manual}};

    // The overview's route has to be scripted before the start, since the page fetches it as soon
    // as it opens. The constructor returns once the clock shows, so a test can read the page at
    // once.
    explicit Console(const Overview &overview, int width = 900)
    {
        f.signIn(manager);
        f.server.setRoute("GET", kOverviewPath, ScriptedResponse::json(200, overview.json()));
        // The page labelled "/matches" lies under the console, so closing the console has
        // somewhere to return to.
        QList<ScreenRoute> routes = matchesRoutes() + labelRoutes({QStringLiteral("/matches")});
        f.start(routes, QStringLiteral("/matches/5/live"), QStringLiteral("/matches"), width);
        // Generous: the first page of a run builds its fonts (slow under the sanitizers).
        QTRY_VERIFY_WITH_TIMEOUT(loaded(), 20000);
        opened = screen();
    }

    // The page is closed and every wait it left runs out: nothing of the console is left.
    ~Console()
    {
        // Some tests close the page themselves, or end the match, which closes it; there is then
        // nothing left to pop.
        if (screen())
            Navigation(f.container).pop();
        QTRY_VERIFY(!opened);
        // Completing a wait may lead its owner to start another, as a ticking clock does. A count
        // of zero afterwards shows that nothing was started again.
        f.sleeper->completeAll();
        QCOMPARE(f.sleeper->pendingCount(), 0);
    }

    // Null while the console is not open, which is how the tests see that it has been left.
    MatchLiveConsoleScreen *screen() const { return f.page<MatchLiveConsoleScreen>(); }

    // Set once the page has loaded. It turns null only when the widget is destroyed, so the
    // destructor can wait for the deletion itself.
    QPointer<MatchLiveConsoleScreen> opened;

    // The clock serves as the sign of a loaded console, because the error panel of a failed load
    // shows none.
    bool loaded() const { return screen() && !shown<LiveClockPill>(*screen()).isEmpty(); }

    // The clock's text and icon, empty while none shows.
    QString clockText() const
    {
        // value(0) of an empty list is a null pointer, so a page without a clock gives an empty
        // text and not a failed access.
        const LiveClockPill *pill = screen() ? shown<LiveClockPill>(*screen()).value(0) : nullptr;
        return pill ? pill->text() : QString();
    }
    QString clockIcon() const
    {
        const LiveClockPill *pill = screen() ? shown<LiveClockPill>(*screen()).value(0) : nullptr;
        return pill ? pill->iconName() : QString();
    }

    // Needs an open console. A label that is absent or hidden gives an empty text, so comparing
    // with the expected text fails cleanly.
    QString text(const QString &name) const
    {
        const QList<QLabel *> labels = shown<QLabel>(*screen(), name);
        return labels.isEmpty() ? QString() : labels.first()->text();
    }

    // Keeps the order in which the buttons are found, which the tests compare too. A page without
    // the actions block gives an empty list.
    QStringList actionTexts() const
    {
        QStringList texts;
        if (QWidget *actions = screen()->findChild<QWidget *>(QStringLiteral("liveActions")))
            for (QAbstractButton *button : shown<QAbstractButton>(*actions))
                texts << button->text();
        return texts;
    }

    // Every button an action or event runs from.
    QList<QAbstractButton *> actionButtons() const
    {
        QList<QAbstractButton *> buttons;
        if (QWidget *actions = screen()->findChild<QWidget *>(QStringLiteral("liveActions")))
            buttons += shown<QAbstractButton>(*actions);
        // Only the buttons that show are taken, so the types inside closed statistics are left
        // out. The pointers last until the page rebuilds those buttons, after which the list has
        // to be taken again.
        buttons += shown<QAbstractButton>(*screen(), QStringLiteral("eventType"));
        buttons += shown<QAbstractButton>(*screen(), QStringLiteral("eventButton"));
        return buttons;
    }

    // Counts from the first load, which is already 1 once Console is built; one reload makes it 2.
    qsizetype overviewFetches() const { return f.server.requestsTo(kOverviewPath).size(); }

    void press(const QString &text) const
    {
        QAbstractButton *button = buttonReading(*screen(), text);
        QVERIFY2(button, qPrintable(text));
        // click() does nothing on a disabled button, so the state is checked first; otherwise the
        // press would be lost and the test would fail later, on a wait.
        QVERIFY(button->isEnabled());
        button->click();
    }

    // Presses the event `type` in the panel of side `index` (0 home, 1 away).
    void pressEvent(int index, const QString &type) const
    {
        // Panels built again after a reload show on a later turn.
        QList<LiveTeamPanel *> panels;
        // The assignment inside the condition keeps the list of the last attempt, the one that
        // held both panels.
        QTRY_VERIFY((panels = shown<LiveTeamPanel>(*screen())).size() == 2);
        // The types under the statistics are visible only once that section is open, and the
        // search below looks at visible buttons alone.
        panels.at(index)->statistics()->setExpanded(true);
        for (QAbstractButton *button : shown<QAbstractButton>(*panels.at(index), QStringLiteral("eventType"))) {
            // The type is compared through the property because the text may be shorter: the
            // button reading "But" stands for "Buts Marqués".
            if (button->property("eventType").toString() == type) {
                button->click();
                return;
            }
        }
        QFAIL(qPrintable(type));
    }

    // The question shown over the page, or null.
    ui::ModalDialog *dialog() const
    {
        // Looks for a visible dialog, since one that has just been answered can remain a child of
        // the window for a while.
        for (ui::ModalDialog *dialog : f.window.findChildren<ui::ModalDialog *>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Finds the sheet even when hidden, so waiting for null means waiting until it is deleted, not
    // only closed.
    ui::BottomSheet *sheet() const { return f.window.findChild<ui::BottomSheet *>(); }

    // Needs an open sheet. The names come in the order of the rows, so an index here is also the
    // index of the row to click.
    QStringList sheetPlayers() const
    {
        QStringList names;
        for (QAbstractButton *row : sheet()->findChildren<QAbstractButton *>(QStringLiteral("playerChoice")))
            names << row->text();
        return names;
    }
};

} // namespace

class TestMatchLiveConsoleScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // What shows for each status and clock state.
    void buttonsByStatusAndClock_data()
    {
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QList<QByteArray>>("events");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("panels");
        QTest::addColumn<bool>("finishedBadge");
        // Shared by two rows: a match paused and a match in progress that has no match-level event
        // offer the same buttons.
        const QStringList stopped = {QStringLiteral("Reprendre le match"), QStringLiteral("Terminer le match")};
        QTest::newRow("running") << qint64(1) << running().events
                                 << QStringList{QStringLiteral("Stopper le match"), QStringLiteral("Terminer le match")}
                                 << "30:10"
                                 << "timer" << true << false;
        QTest::newRow("paused") << qint64(1) << paused().events << stopped << "45:00"
                                << "pause_circle" << true << false;
        // The corner gives the clock its 05:00 but does not make it run, so the page offers to
        // resume the match, not to stop it.
        QTest::newRow("in progress without match-level event")
            << qint64(1) << QList<QByteArray>{eventJson(2, 20, "Corners", "05:00")} << stopped << "05:00"
            << "pause_circle" << true << false;
        QTest::newRow("to come") << qint64(0) << QList<QByteArray>() << QStringList{QStringLiteral("Démarrer le match")}
                                 << "00:00"
                                 << "pause_circle" << false << false;
        QTest::newRow("cancelled") << qint64(2) << QList<QByteArray>() << QStringList() << "00:00"
                                   << "pause_circle" << false << false;
        // Takes the events of the running match on purpose: the status alone removes the buttons
        // and the panels and stops the clock at 30:10.
        QTest::newRow("finished") << qint64(3) << running().events << QStringList() << "30:10"
                                  << "pause_circle" << false << true;
    }

    void buttonsByStatusAndClock()
    {
        QFETCH(qint64, statut);
        QFETCH(QList<QByteArray>, events);
        QFETCH(QStringList, buttons);
        QFETCH(QString, clock);
        QFETCH(QString, icon);
        QFETCH(bool, panels);
        QFETCH(bool, finishedBadge);
        // The fields not given keep their defaults: both clubs are present and both selections are
        // empty.
        Console console(Overview{statut, events});
        QCOMPARE(console.actionTexts(), buttons);
        QCOMPARE(console.clockText(), clock);
        QCOMPARE(console.clockIcon(), icon);
        // The same score is expected in each row, even for a match to come, because the scripted
        // overview always carries it.
        QCOMPARE(console.text(QStringLiteral("liveScore")), QStringLiteral("2 - 1"));
        QCOMPARE(shown<LiveTeamPanel>(*console.screen()).size(), panels ? 2 : 0);
        const QList<QLabel *> labels = shown<QLabel>(*console.screen());
        const bool unavailable = std::any_of(labels.cbegin(), labels.cend(),
                                             [](QLabel *label) { return label->text() == u"Saisie indisponible"; });
        // The notice and the panels exclude each other: the page shows exactly one of the two in
        // each of these states.
        QCOMPARE(unavailable, !panels);
        QCOMPARE(!shown<QWidget>(*console.screen(), QStringLiteral("finishedBadge")).isEmpty(), finishedBadge);
    }

    // The panels without clubs are named by their side, the header shows "?" for both; each
    // panel holds the nine team events and, once opened, the eleven statistics in full.
    void panelsWithoutClubs()
    {
        Overview overview = running();
        overview.teams = false;
        Console console(overview);
        const QList<LiveTeamPanel *> panels = shown<LiveTeamPanel>(*console.screen());
        QCOMPARE(panels.size(), 2);
        // The panels come home side first; pressEvent relies on the same order for its index.
        QCOMPARE(shown<QLabel>(*panels.at(0), QStringLiteral("panelName")).value(0)->text(),
                 QStringLiteral("Domicile"));
        QCOMPARE(shown<QLabel>(*panels.at(1), QStringLiteral("panelName")).value(0)->text(),
                 QStringLiteral("Extérieur"));
        QVERIFY(!panels.at(0)->statistics()->isExpanded());
        QCOMPARE(shown<QAbstractButton>(*panels.at(0), QStringLiteral("eventType")).size(), 9);
        // The text on the button is the short one, while the property keeps the type that is sent
        // to the server.
        QCOMPARE(buttonReading(*panels.at(0), QStringLiteral("But"))->property("eventType").toString(),
                 QStringLiteral("Buts Marqués"));
        panels.at(0)->statistics()->setExpanded(true);
        // The nine team events stay visible and the eleven statistics join them: 9 + 11 = 20.
        QCOMPARE(shown<QAbstractButton>(*panels.at(0), QStringLiteral("eventType")).size(), 20);
        QVERIFY(buttonReading(*panels.at(0), QStringLiteral("Passes Longues Réussies")));
    }

    // A failed first load shows the error panel alone; its "Réessayer" loads the console, and a
    // refresh sets the clock again from the events fetched.
    void retryAndRefreshFollowTheServer()
    {
        // Console cannot be used here, since its constructor waits for a clock that a failed load
        // never shows.
        ScreenFixture f{{.waits = VirtualSleeper::Mode::Manual}};
        f.signIn(manager);
        f.server.setRoute("GET", kOverviewPath, ScriptedResponse::json(404, R"({"message": "Match introuvable."})"));
        f.start(matchesRoutes() + labelRoutes({QStringLiteral("/matches")}), QStringLiteral("/matches/5/live"),
                QStringLiteral("/matches"));
        QTRY_VERIFY_WITH_TIMEOUT(f.page<MatchLiveConsoleScreen>() &&
                                     buttonReading(*f.page<MatchLiveConsoleScreen>(), QStringLiteral("Réessayer")),
                                 20000);
        QPointer<MatchLiveConsoleScreen> screen = f.page<MatchLiveConsoleScreen>();
        // Captures the guarded pointer by reference, so the clock reads as empty, and touches no
        // deleted widget, once the page is gone.
        const auto clock = [&screen] {
            const LiveClockPill *pill = screen ? shown<LiveClockPill>(*screen).value(0) : nullptr;
            return pill ? pill->text() : QString();
        };
        QVERIFY(clock().isEmpty());
        // The good answer has to be in place before the click, because the retry fetches straight
        // away.
        f.server.setRoute("GET", kOverviewPath, ScriptedResponse::json(200, running().json()));
        buttonReading(*screen, QStringLiteral("Réessayer"))->click();
        QTRY_VERIFY(!clock().isEmpty());
        QVERIFY(screen->isRunning());
        // The load put the clock at 30:10, and five virtual seconds take it to 30:15.
        f.sleeper->advance(std::chrono::seconds(5));
        QCOMPARE(clock(), QStringLiteral("30:15"));

        // The clock stands at 30:15 and the pause in this answer is at 45:00, so the new time can
        // only come from the events fetched, not from ticking.
        f.server.setRoute("GET", kOverviewPath, ScriptedResponse::json(200, paused().json()));
        screen->refreshAction()->trigger();
        QTRY_COMPARE(clock(), QStringLiteral("45:00"));
        QVERIFY(!screen->isRunning());
        QVERIFY(Navigation(f.container).pop());
        QTRY_VERIFY(!screen);
        // Ends as the destructor of Console does: whatever waits remain are completed, and none
        // may have started another.
        f.sleeper->completeAll();
        QCOMPARE(f.sleeper->pendingCount(), 0);
    }

    // The clock runs one second per virtual second, and stops with the page (the destructor
    // of Console checks that no wait is left).
    void runningClockAdvancesUntilThePageCloses()
    {
        Console console(running());
        QCOMPARE(console.screen()->seconds(), 30 * 60 + 10);
        // One millisecond short of a whole second, so the text must not change yet; the next
        // millisecond completes the tick.
        console.f.sleeper->advance(999ms);
        QCOMPARE(console.clockText(), QStringLiteral("30:10"));
        console.f.sleeper->advance(1ms);
        QCOMPARE(console.clockText(), QStringLiteral("30:11"));
        // From 30:11, 59 more ticks cross the minute and give 31:10.
        console.f.sleeper->advance(59s);
        QCOMPARE(console.clockText(), QStringLiteral("31:10"));
        QVERIFY(Navigation(console.f.container).pop());
        QTRY_VERIFY(!console.screen());
        // Time moves on after the page is gone: a tick left behind would run here, against a
        // deleted screen.
        console.f.sleeper->advance(10s);
    }

    // The last event cancelled while the match runs: the list changes, the clock goes on from
    // where it stood, never back to the event before.
    void cancellingNeverMovesARunningClockBack()
    {
        Overview overview = running();
        // The corner is now the last valid event, so the clock opens at 30:44 and six seconds
        // bring it to 30:50.
        overview.events << eventJson(3, 10, "Corners", "30:44");
        Console console(overview);
        console.f.sleeper->advance(6s);
        QCOMPARE(console.clockText(), QStringLiteral("30:50"));

        Overview cancelled = running();
        // The same event with status 0. Read afresh, this list gives 30:10, the time of the goal,
        // which is the step back that must not happen.
        cancelled.events << eventJson(3, 10, "Corners", "30:44", 0);
        console.f.server.setRoute("GET", kOverviewPath, ScriptedResponse::json(200, cancelled.json()));
        // A cancellation takes three requests: the change of the event, a read of the match and a
        // new overview. All three need a route for it to succeed.
        console.f.server.setRoute("PUT", QStringLiteral("/api/matches/5/events/3"),
                                  ScriptedResponse::json(200, R"({"ok": true})"));
        console.f.server.setRoute("GET", kMatchPath, ScriptedResponse::json(200, kMatchJson));
        const QList<QWidget *> rows = shown<QWidget>(*console.screen(), QStringLiteral("eventRow"));
        // The newest event is in the first row, so this presses the button of the corner and not
        // that of the goal.
        shown<QAbstractButton>(*rows.first(), QStringLiteral("eventButton")).value(0)->click();
        // Once the page shows the cancelled event, struck through.
        const auto firstEventStruckThrough = [&console] {
            const QList<QWidget *> rows = shown<QWidget>(*console.screen(), QStringLiteral("eventRow"));
            const QList<QLabel *> labels =
                rows.isEmpty() ? QList<QLabel *>() : shown<QLabel>(*rows.first(), QStringLiteral("eventLabel"));
            return !labels.isEmpty() && labels.first()->font().strikeOut();
        };
        QTRY_VERIFY(firstEventStruckThrough());
        QVERIFY(console.screen()->isRunning());
        QCOMPARE(console.clockText(), QStringLiteral("30:50"));
        // One second must move the clock by exactly one: a second tick started by the reload would
        // make it 30:52.
        console.f.sleeper->advance(1s);
        QCOMPARE(console.clockText(), QStringLiteral("30:51"));
    }

    void pausedClockStands()
    {
        Console console(paused());
        console.f.sleeper->advance(5s);
        QCOMPARE(console.clockText(), QStringLiteral("45:00"));
        // A stopped clock waits for nothing; it does not tick in the background with its display
        // frozen.
        QCOMPARE(console.f.sleeper->pendingCount(), 0);
    }

    // Stopping: every button off while it runs, then the overview fetched again sets the
    // clock from its events.
    void actionDisablesEverythingThenFollowsTheServer()
    {
        Console console(running());
        console.f.server.setRoute("POST", QStringLiteral("/api/matches/5/pause"),
                                  ScriptedResponse::json(200, R"({"ok": true})"));
        Overview after = running();
        after.events << eventJson(3, 0, "Pause", "31:00");
        console.f.server.setRoute("GET", kOverviewPath, ScriptedResponse::json(200, after.json()));
        // Brings the clock to 30:13, away from both the opening time and the 31:00 of the pause,
        // so the final text shows which source was used.
        console.f.sleeper->advance(3s);
        const QList<QAbstractButton *> buttons = console.actionButtons();
        // With the statistics closed there are 2 actions, 9 types in each of the two panels and 1
        // event button, 21 in all. The bound guards against a search that found almost nothing and
        // would make the loop below meaningless.
        QVERIFY(buttons.size() > 10);
        console.press(QStringLiteral("Stopper le match"));
        // Read right after the click, before the event loop turns: the page must be busy at once,
        // so that a second press cannot send a second request. The buttons collected above are
        // still alive for the same reason.
        QVERIFY(console.screen()->isBusy());
        for (QAbstractButton *button : buttons)
            QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
        QTRY_COMPARE(console.actionTexts(),
                     QStringList({QStringLiteral("Reprendre le match"), QStringLiteral("Terminer le match")}));
        QCOMPARE(console.f.server.requestsTo(QStringLiteral("/api/matches/5/pause")).size(), 1);
        QTRY_COMPARE(console.clockText(), QStringLiteral("31:00"));
        QVERIFY(!console.screen()->isRunning());
        QVERIFY(!console.screen()->isBusy());
        // The buttons are collected again because the reload has replaced the actions; the earlier
        // pointers may no longer be valid.
        for (QAbstractButton *button : console.actionButtons())
            QVERIFY(button->isEnabled());
    }

    // Stopping then resuming, scrolled down the page: each rebuild keeps the page where it was
    // and the focus on the button that took the place of the one pressed.
    void stopAndResumeKeepTheScrollAndTheFocus()
    {
        Console console(running(), 600);
        // A low window makes the page taller than what shows, so that there is something to
        // scroll.
        console.f.window.resize(600, 500);
        QScrollBar *bar = console.screen()->scrollArea()->verticalScrollBar();
        // Waits for a range above 200, since a scroll bar limits its value to its maximum and the
        // position set below would otherwise be cut.
        QTRY_VERIFY(bar->maximum() > 200);
        // The page puts its scroll back a turn after each build: scrolls once none is pending.
        QCoreApplication::sendPostedEvents();
        bar->setValue(200);
        console.f.server.setRoute("POST", QStringLiteral("/api/matches/5/pause"),
                                  ScriptedResponse::json(200, R"({"ok": true})"));
        console.f.server.setRoute("POST", QStringLiteral("/api/matches/5/resume"),
                                  ScriptedResponse::json(200, R"({"ok": true})"));
        Overview stopped = running();
        stopped.events << eventJson(3, 0, "Pause", "31:00");
        // Each answer extends the one before, as the server's history would: the pause stays in
        // the list when the resumption is added.
        Overview resumed = stopped;
        resumed.events << eventJson(4, 0, "Reprise de match", "31:00");
        const QList<std::pair<QString, Overview>> steps = {{QStringLiteral("Stopper le match"), stopped},
                                                           {QStringLiteral("Reprendre le match"), resumed}};
        for (const auto &[pressed, after] : steps) {
            console.f.server.setRoute("GET", kOverviewPath, ScriptedResponse::json(200, after.json()));
            console.press(pressed);
            QTRY_VERIFY(!console.actionTexts().contains(pressed));
            // The position is put back one turn after the rebuild, hence the wait instead of a
            // direct comparison.
            QTRY_COMPARE(bar->value(), 200);
            QTRY_VERIFY(!console.actionTexts().isEmpty());
            // While the action runs the focus leaves the disabled buttons; it comes back after.
            const auto focusedButton = [] {
                const auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
                return button ? button->text() : QString();
            };
            // The button that stops or resumes is the first action in both states, so after
            // "Stopper le match" the focus must be on "Reprendre le match".
            QTRY_COMPARE(focusedButton(), console.actionTexts().first());
        }
    }

    // An event cancelled, then the match stopped and resumed, each button pressed with the
    // mouse (so focused) on a page taller than the window and scrolled to the middle: the page
    // stays where it is while each action runs (the pressed button, disabled, hands its focus
    // on) and after the rebuild that follows it, and the focus ends on the button that took the
    // place of the one pressed.
    void eventActionThenStopAndResumeKeepTheScroll()
    {
        Overview overview = running();
        overview.events << eventJson(3, 10, "Corners", "30:44");
        Console console(overview, 600);
        console.f.window.resize(600, 500);
        QScrollBar *bar = console.screen()->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 200);
        // Lets the scroll put back by the first build happen now, before the test sets its own.
        QCoreApplication::sendPostedEvents();
        const int scrolled = 200;
        const auto ok = ScriptedResponse::json(200, R"({"ok": true})");
        console.f.server.setRoute("PUT", QStringLiteral("/api/matches/5/events/3"), ok);
        console.f.server.setRoute("GET", kMatchPath, ScriptedResponse::json(200, kMatchJson));
        console.f.server.setRoute("POST", QStringLiteral("/api/matches/5/pause"), ok);
        console.f.server.setRoute("POST", QStringLiteral("/api/matches/5/resume"), ok);
        Overview cancelled = running();
        cancelled.events << eventJson(3, 10, "Corners", "30:44", 0);
        Overview stopped = cancelled;
        stopped.events << eventJson(4, 0, "Pause", "31:00");
        Overview resumed = stopped;
        resumed.events << eventJson(5, 0, "Reprise de match", "31:00");
        // Finds the button through the newest row, because the goal and the corner both offer
        // "Annuler" and a search by text could return the wrong one.
        const auto eventButton = [&console]() -> QAbstractButton * {
            const QList<QWidget *> rows = shown<QWidget>(*console.screen(), QStringLiteral("eventRow"));
            return rows.isEmpty() ? nullptr
                                  : shown<QAbstractButton>(*rows.first(), QStringLiteral("eventButton")).value(0);
        };
        // One press: the text of the button, the overview the server gives afterwards, and the
        // text expected in the button's place.
        struct Step
        {
            QString pressed;
            Overview after;
            QString shownAfter;
        };
        const QList<Step> steps = {{QStringLiteral("Annuler"), cancelled, QStringLiteral("Valider")},
                                   {QStringLiteral("Stopper le match"), stopped, QStringLiteral("Reprendre le match")},
                                   {QStringLiteral("Reprendre le match"), resumed, QStringLiteral("Stopper le match")}};
        // The steps depend on their order, since each one starts from the page the one before has
        // left: "Reprendre le match" exists only after the stop.
        for (const Step &step : steps) {
            console.f.server.setRoute("GET", kOverviewPath, ScriptedResponse::json(200, step.after.json()));
            const qsizetype fetches = console.overviewFetches();
            QAbstractButton *button =
                step.pressed == u"Annuler" ? eventButton() : buttonReading(*console.screen(), step.pressed);
            QVERIFY2(button && button->text() == step.pressed && button->isEnabled(), qPrintable(step.pressed));
            // Set again at each step and only once the button is found, so that the click is the
            // first thing that could move the page.
            bar->setValue(scrolled);
            // A real mouse click gives the button the focus, which click() would not; losing that
            // focus when disabled is what could scroll the page.
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(console.screen()->isBusy());
            // Checked before the event loop turns, so it sees the position right after the buttons
            // were disabled, not one restored later.
            QVERIFY2(bar->value() == scrolled, qPrintable(step.pressed));
            QTRY_COMPARE(console.overviewFetches(), fetches + 1);
            QTRY_VERIFY(buttonReading(*console.screen(), step.shownAfter));
            QTRY_VERIFY(!console.screen()->isBusy());
            // Runs the scroll that is put back after the build, so the direct comparison below
            // sees the final position.
            QCoreApplication::sendPostedEvents();
            QCOMPARE(bar->value(), scrolled);
            // The focus is on the button that took the place of the one pressed.
            const auto focusedButton = [] {
                const auto *focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
                return focused ? focused->text() : QString();
            };
            QTRY_COMPARE(focusedButton(), step.shownAfter);
        }
    }

    // A failure of the server (its message) and any other error (the generic text): red snack,
    // busy cleared, no new fetch, the clock as it was.
    void failedActionKeepsTheConsole_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The server refuses the pause itself, and its own message is what the snack shows.
        QTest::newRow("refused pause") << "/api/matches/5/pause"
                                       << "Stopper le match" << 409
                                       << QByteArray(R"({"message": "Le match est déjà arrêté."})")
                                       << "Le match est déjà arrêté.";
        // The change of the event is accepted, but the read of the match that follows cannot be
        // understood, so the generic text shows. Event 2, the goal, is the only one here with an
        // "Annuler" button, as the kick-off belongs to the match.
        QTest::newRow("unreadable cancellation")
            << "/api/matches/5/events/2"
            << "Annuler" << 200 << QByteArray(R"({"ok": true})") << "Une erreur est survenue.";
    }

    void failedActionKeepsTheConsole()
    {
        QFETCH(QString, path);
        QFETCH(QString, button);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Console console(running());
        // Changing an event is a PUT and stopping the match a POST; the route must be scripted
        // under the method the page uses.
        const QByteArray method = path.contains(u"events") ? "PUT" : "POST";
        console.f.server.setRoute(method, path, ScriptedResponse::json(status, body));
        // The refetch of the match after a cancellation gives an answer the reader refuses.
        console.f.server.setRoute("GET", kMatchPath, ScriptedResponse::json(200, R"({"id": "cinq"})"));
        console.f.sleeper->advance(2s);
        const qsizetype fetches = console.overviewFetches();
        console.press(button);
        QTRY_COMPARE(snackText(console.screen()), message);
        QVERIFY(!console.screen()->isBusy());
        QVERIFY(buttonReading(*console.screen(), button)->isEnabled());
        // The count was taken before the press, so any reload after the failure would show here.
        QCOMPARE(console.overviewFetches(), fetches);
        QCOMPARE(console.clockText(), QStringLiteral("30:12"));
        QVERIFY(console.screen()->isRunning());
        // The clock goes from 30:12 to 30:13: the failure neither stopped it nor set it back to
        // 30:10.
        console.f.sleeper->advance(1s);
        QCOMPARE(console.clockText(), QStringLiteral("30:13"));
    }

    // The convoked players alone when there are some, else everyone of the side; the clock sent
    // is the one when the player is chosen, not when the sheet opened.
    void recordingOffersTheSelection()
    {
        Overview overview = running();
        // At home, Bamba and Diallo have status 1 and Koné has 0, so the sheet leaves Koné out.
        // Away, neither player has status 1, so both are offered.
        overview.homeSelection = "[" + playerJson(11, "Bamba", 1) + ", " + playerJson(12, "Koné", 0) + ", " +
            playerJson(13, "Diallo", 1) + "]";
        overview.awaySelection = "[" + playerJson(21, "Traoré", 0) + ", " + playerJson(22, "Sow", 0) + "]";
        Console console(overview);
        console.f.server.setRoute("POST", kEventsPath, ScriptedResponse::json(201, R"({"id": 50})"));
        console.f.server.setRoute("GET", kMatchPath, ScriptedResponse::json(200, kMatchJson));

        console.pressEvent(0, QStringLiteral("Buts Marqués"));
        QTRY_VERIFY(console.sheet());
        QCOMPARE(console.sheetPlayers(),
                 QStringList({QStringLiteral("Joueur Bamba"), QStringLiteral("Joueur Diallo")}));
        QCOMPARE(shown<QLabel>(*console.sheet(), QStringLiteral("sheetTitle")).value(0)->text(),
                 QStringLiteral("Buts Marqués — choisir le joueur"));
        QCOMPARE(console.sheet()->heightFraction(), 0.6);
        // The sheet opened at 30:10 and the player is chosen seven seconds later, so the time sent
        // must be 30:17.
        console.f.sleeper->advance(7s);
        // Index 1 counts the rows shown, not the selection received: with Koné left out it is
        // Diallo, whose id is 13.
        console.sheet()->findChildren<QAbstractButton *>(QStringLiteral("playerChoice")).at(1)->click();
        QTRY_COMPARE(console.f.server.requestsTo(kEventsPath).size(), 1);
        const boost::json::object sent = console.f.lastBody(kEventsPath).as_object();
        QCOMPARE(sent.at("id_utilisateur").as_int64(), 13);
        QCOMPARE(sent.at("id_equipe").as_int64(), 10);
        QCOMPARE(QString::fromUtf8(sent.at("jeu").as_string().c_str()), QStringLiteral("Buts Marqués"));
        QCOMPARE(QString::fromUtf8(sent.at("temps").as_string().c_str()), QStringLiteral("30:17"));
        // The first load and the reload after the recording make two.
        QTRY_COMPARE(console.overviewFetches(), 2);
        QTRY_VERIFY(!console.sheet());

        console.pressEvent(1, QStringLiteral("Duel Perdu"));
        QTRY_VERIFY(console.sheet());
        QCOMPARE(console.sheetPlayers(), QStringList({QStringLiteral("Joueur Traoré"), QStringLiteral("Joueur Sow")}));
        QCOMPARE(shown<QLabel>(*console.sheet(), QStringLiteral("sheetTitle")).value(0)->text(),
                 QStringLiteral("Duel Perdu — choisir le joueur"));
        // Closing the sheet without a choice records nothing: the count of posts stays at the one
        // sent above.
        QTest::keyClick(console.sheet(), Qt::Key_Escape);
        QTRY_VERIFY(!console.sheet());
        QCOMPARE(console.f.server.requestsTo(kEventsPath).size(), 1);
    }

    // The sheet names its players as the events do (first names, then surname); the first Tab
    // lands on the first player's row, which shows it, and the next on the second.
    void pickerIsReachedByTheKeyboard()
    {
        Overview overview = running();
        overview.homeSelection = "[" + playerJson(11, "Bamba", 1) + ", " + playerJson(13, "Diallo", 1) + "]";
        Console console(overview);
        console.pressEvent(0, QStringLiteral("Corners"));
        QTRY_VERIFY(console.sheet());
        const QList<QAbstractButton *> rows =
            console.sheet()->findChildren<QAbstractButton *>(QStringLiteral("playerChoice"));
        QCOMPARE(rows.size(), 2);
        // Sent to whatever holds the focus once the sheet is open, as a real key press would be,
        // and not to a row chosen by the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rows.first());
        QVERIFY(rows.first()->isVisible());
        // Taken while the row has the focus; a second picture without it, taken after the next
        // Tab, is compared with this one.
        const QImage focused = rows.first()->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rows.at(1));
        // The row the keyboard is on stands out: tinted all over and ringed, not a faint edge.
        const QImage left = rows.first()->grab().toImage();
        // The loop reads both pictures at the same coordinates, so they must have the same size.
        QCOMPARE(left.size(), focused.size());
        int changed = 0;
        for (int y = 0; y < left.height(); ++y)
            for (int x = 0; x < left.width(); ++x)
                changed += left.pixel(x, y) != focused.pixel(x, y);
        // More than half of the pixels must differ. A ring alone would change only the border, so
        // this requires the tint over the whole row.
        QVERIFY2(changed > left.width() * left.height() / 2, qPrintable(QString::number(changed)));
        QTest::keyClick(console.sheet(), Qt::Key_Escape);
        QTRY_VERIFY(!console.sheet());
    }

    // A new event changes the events list by one row and the header's clock: the panels, the
    // header, the actions and the rows already shown stay the same widgets. A cancelled event
    // builds its own row again, and nothing else.
    void liveEventRebuildsOnlyWhatItTouches_data()
    {
        QTest::addColumn<QList<QByteArray>>("after");
        QTest::addColumn<int>("built");
        QTest::addColumn<QString>("clock");
        const Overview before = running();
        // The new corner is later than the clock, so the clock moves forward from 30:10 to 31:40
        // and a single row is built.
        QTest::newRow("a new event") << (before.events + QList<QByteArray>{eventJson(3, 20, "Corners", "31:40")}) << 1
                                     << "31:40";
        // The goal is cancelled, yet the clock is expected at 30:10: it does not fall back to the
        // kick-off at 12:05.
        QTest::newRow("an event cancelled")
            << QList<QByteArray>{before.events.first(), eventJson(2, 10, "Buts Marqués", "30:10", 0)} << 1 << "30:10";
        QTest::newRow("nothing new") << before.events << 0 << "30:10";
    }

    void liveEventRebuildsOnlyWhatItTouches()
    {
        QFETCH(QList<QByteArray>, after);
        QFETCH(int, built);
        QFETCH(QString, clock);
        // At this width the two panels stand side by side.
        Console console(running(), 1300);
        QList<LiveTeamPanel *> panels = shown<LiveTeamPanel>(*console.screen());
        QCOMPARE(panels.size(), 2);
        // An open section is state that a rebuilt panel would lose; it is checked again at the
        // end.
        panels.at(0)->statistics()->setExpanded(true);
        // Guarded pointers turn null when their widget is deleted, so a non-null one after the
        // reload proves that the same widget is still there.
        const QList<QPointer<QWidget>> kept = {
            panels.at(0),
            panels.at(1),
            console.screen()->findChild<QWidget *>(QStringLiteral("liveHeader")),
            console.screen()->findChild<QWidget *>(QStringLiteral("liveActions")),
            console.screen()->findChild<QWidget *>(QStringLiteral("homeSide")),
            console.screen()->findChild<QWidget *>(QStringLiteral("awaySide")),
        };
        // All the widgets inside the away panel are followed too, so rebuilding its content within
        // the same outer widget would also be noticed.
        QList<QPointer<QWidget>> otherPanel;
        for (QWidget *widget : panels.at(1)->findChildren<QWidget *>())
            otherPanel.append(widget);
        // Sorted by height on the page because the order in which children are found need not be
        // the order on screen once a row has been inserted. An index out of range gives a null
        // pointer.
        const auto rowOf = [&console](qsizetype index) {
            QList<QWidget *> rows = shown<QWidget>(*console.screen(), QStringLiteral("eventRow"));
            std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
            return QPointer<QWidget>(rows.value(index));
        };
        // With two events shown newest first, the goal is row 0 and the kick-off row 1.
        const QPointer<QWidget> kickOff = rowOf(1);
        QVERIFY(kickOff);
        auto *events = console.screen()->findChild<LiveRecentEvents *>();
        // The counter covers the whole life of the list, so the test looks at how much it grows.
        const int builtBefore = events->builtRows();

        Overview next = running();
        next.events = after;
        console.f.server.setRoute("GET", kOverviewPath, ScriptedResponse::json(200, next.json()));
        console.screen()->refreshAction()->trigger();
        QTRY_COMPARE(console.overviewFetches(), 2);
        QTRY_COMPARE(console.clockText(), clock);
        QTRY_COMPARE(events->builtRows(), builtBefore + built);
        for (const QPointer<QWidget> &widget : kept)
            QVERIFY(widget);
        for (const QPointer<QWidget> &widget : otherPanel)
            QVERIFY(widget);
        QVERIFY(panels.at(0)->statistics()->isExpanded());
        // The kick-off is the oldest event and stays last: row 2 once a third event is there, row
        // 1 otherwise. It must be the very widget found before the reload.
        QTRY_COMPARE(rowOf(after.size() - 1), kickOff);
    }

    // With one side's statistics open, side by side: both cards start at the same height and
    // the other card keeps its own height, its name at its top.
    void panelsAlignAtTheTop()
    {
        Console console(running(), 1300);
        const QList<LiveTeamPanel *> panels = shown<LiveTeamPanel>(*console.screen());
        QCOMPARE(panels.size(), 2);
        panels.at(0)->statistics()->setExpanded(true);
        const auto card = [](LiveTeamPanel *panel) { return panel->findChild<SurfaceCard *>(); };
        const auto nameTop = [&console](LiveTeamPanel *panel) {
            return shown<QLabel>(*panel, QStringLiteral("panelName")).value(0)->mapTo(console.screen(), QPoint()).y();
        };
        // Waits for the layout to settle. The margin of 100 makes sure the statistics really take
        // space, without which equal tops would prove little.
        QTRY_VERIFY(card(panels.at(0))->height() > card(panels.at(1))->height() + 100);
        QCOMPARE(card(panels.at(0))->mapTo(console.screen(), QPoint()).y(),
                 card(panels.at(1))->mapTo(console.screen(), QPoint()).y());
        QCOMPARE(nameTop(panels.at(0)), nameTop(panels.at(1)));
        // A card stretched to match its neighbour would be taller than the height its own width
        // calls for.
        QCOMPARE(card(panels.at(1))->height(), card(panels.at(1))->heightForWidth(card(panels.at(1))->width()));
    }

    void emptySelectionSendsNothing()
    {
        // Both selections are empty by default, so there is nobody to offer on either side.
        Console console(running());
        console.pressEvent(1, QStringLiteral("Corners"));
        QTRY_VERIFY(console.sheet());
        QVERIFY(console.sheetPlayers().isEmpty());
        QCOMPARE(shown<QLabel>(*console.sheet(), QStringLiteral("noPlayer")).value(0)->text(),
                 QStringLiteral("Aucun joueur dans cette équipe."));
        // A click near the corner of the sheet's widget closes it without a choice, just as Escape
        // does elsewhere.
        QTest::mouseClick(console.sheet(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!console.sheet());
        QCOMPARE(console.f.server.requestsTo(kEventsPath).size(), 0);
        QVERIFY(!console.screen()->isBusy());
    }

    // The last twelve events, newest first: the match's own without a button, a team's valid
    // one with "Annuler", a cancelled one struck through with "Valider".
    void lastTwelveEvents()
    {
        Overview overview = running();
        // Gives ids 3 to 14 the times 33:00 to 44:00 and cancels id 13. With the pause there are
        // 15 events, so the twelve shown are ids 15 down to 4, and the last row reads 34:00.
        for (qint64 id = 3; id <= 14; ++id)
            overview.events << eventJson(id, id % 2 == 0 ? 10 : 20, "Corners", QByteArray::number(30 + id) + ":00",
                                         id == 13 ? 0 : 1);
        overview.events << eventJson(15, 0, "Pause", "45:00");
        Console console(overview);
        const QList<QWidget *> rows = shown<QWidget>(*console.screen(), QStringLiteral("eventRow"));
        QCOMPARE(rows.size(), 12);
        const auto timeOf = [](QWidget *row) {
            return shown<QLabel>(*row, QStringLiteral("eventTime")).value(0)->text();
        };
        QCOMPARE(timeOf(rows.first()), QStringLiteral("45:00'"));
        QCOMPARE(timeOf(rows.at(1)), QStringLiteral("44:00'"));
        QCOMPARE(timeOf(rows.last()), QStringLiteral("34:00'"));
        QVERIFY(shown<QAbstractButton>(*rows.first(), QStringLiteral("eventButton")).isEmpty());
        QCOMPARE(shown<QAbstractButton>(*rows.at(1), QStringLiteral("eventButton")).value(0)->text(),
                 QStringLiteral("Annuler"));
        // Row 0 is the pause, row 1 event 14 and row 2 event 13, the cancelled one.
        QWidget *cancelled = rows.at(2);
        QCOMPARE(shown<QAbstractButton>(*cancelled, QStringLiteral("eventButton")).value(0)->text(),
                 QStringLiteral("Valider"));
        QVERIFY(shown<QLabel>(*cancelled, QStringLiteral("eventLabel")).value(0)->font().strikeOut());
        QVERIFY(!shown<QLabel>(*rows.at(1), QStringLiteral("eventLabel")).value(0)->font().strikeOut());
        // The player is received with the surname apart; the row puts the first name before it.
        QCOMPARE(shown<QLabel>(*rows.at(1), QStringLiteral("eventPlayer")).value(0)->text(),
                 QStringLiteral("Moussa Bamba"));

        console.f.server.setRoute("PUT", QStringLiteral("/api/matches/5/events/13"),
                                  ScriptedResponse::json(200, R"({"ok": true})"));
        console.f.server.setRoute("GET", kMatchPath, ScriptedResponse::json(200, kMatchJson));
        shown<QAbstractButton>(*cancelled, QStringLiteral("eventButton")).value(0)->click();
        QTRY_COMPARE(console.overviewFetches(), 2);
        // "Valider" sends the status the event should have, 1, on the same path a cancellation
        // uses.
        QCOMPARE(console.f.lastBody(QStringLiteral("/api/matches/5/events/13")).as_object().at("statut").as_int64(), 1);
    }

    // Events another client recorded with hostile texts: times that overflow or go back,
    // markup and a long unknown type. The clock reads them as no time, the rows show the
    // texts as they are and stay within the page.
    void hostileEventsKeepTheConsole()
    {
        Overview overview = running();
        const QByteArray longType = "<b>" + QByteArray(1000, 'X') + "</b>";
        // The first time is one whose seconds exceed a 64-bit number, the second has a thousand
        // digits and an apostrophe, and the third is negative.
        overview.events << eventJson(3, 10, longType, "153722867280912931:00")
                        << eventJson(4, 20, "<img src=x>", QByteArray(1000, '9') + "'")
                        << eventJson(5, 20, "Corners", "-5");
        Console console(overview, 600);
        // The last valid event sets the clock, and its "-5" is read as 0. The clock opens at 00:00
        // even though the goal stands at 30:10, and it does not show a negative time.
        QCOMPARE(console.clockText(), QStringLiteral("00:00"));
        const QList<QWidget *> rows = shown<QWidget>(*console.screen(), QStringLiteral("eventRow"));
        QCOMPARE(rows.size(), 5);
        // The rows run newest first: event 5 is row 0, event 4 row 1 and event 3, with the long
        // type, row 2.
        const QLabel *type = shown<QLabel>(*rows.at(2), QStringLiteral("eventLabel")).value(0);
        QCOMPARE(type->text(), QString::fromLatin1(longType));
        // A label left to detect its format could take these tags for rich text and hide them;
        // plain text shows each character as received.
        QCOMPARE(type->textFormat(), Qt::PlainText);
        QCOMPARE(shown<QLabel>(*rows.at(1), QStringLiteral("eventLabel")).value(0)->textFormat(), Qt::PlainText);
        QCOMPARE(shown<QLabel>(*rows.first(), QStringLiteral("eventTime")).value(0)->text(), QStringLiteral("-5'"));
        QWidget *window = console.screen()->window();
        for (QWidget *row : rows) {
            // Maps the right edge of the row to the window, so a row widened by the thousand
            // characters would be caught.
            QVERIFY(row->mapTo(window, QPoint(row->width(), 0)).x() <= window->width());
            const QLabel *time = shown<QLabel>(*row, QStringLiteral("eventTime")).value(0);
            for (QAbstractButton *button : shown<QAbstractButton>(*row, QStringLiteral("eventButton"))) {
                QVERIFY(button->mapTo(window, QPoint(button->width(), 0)).x() <= window->width());
                // The time must end before the button begins, so a very long time cannot cover it
                // or push under it.
                QVERIFY(time->geometry().right() < button->geometry().left());
            }
        }
    }

    // The end dialog gives the score of the overview; "Annuler" keeps the console and sends
    // nothing; a failed end leaves the console all the same, its snack on the page below.
    void endingAsksThenLeaves()
    {
        Console console(running());
        console.press(QStringLiteral("Terminer le match"));
        QTRY_VERIFY(console.dialog());
        ui::ModalDialog *dialog = console.dialog();
        QStringList texts;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        // The texts are gathered from the whole dialog, so the test depends on what it says and
        // not on which label says it.
        QVERIFY(texts.contains(QStringLiteral("Terminer le match ?")));
        QVERIFY(texts.contains(QStringLiteral("Score final : 2 - 1. Cette action est définitive.")));
        // Searched inside the dialog, because the goal's row on the page has an "Annuler" button
        // as well.
        buttonReading(*dialog, QStringLiteral("Annuler"))->click();
        // The question is over once its dialog is gone.
        QTRY_VERIFY(console.f.window.findChildren<ui::ModalDialog *>().isEmpty());
        QVERIFY(console.screen());
        QCOMPARE(console.f.server.requestsTo(QStringLiteral("/api/matches/5/end")).size(), 0);

        // Scripted only now: the first part of the test must send nothing to this path.
        console.f.server.setRoute("POST", QStringLiteral("/api/matches/5/end"),
                                  ScriptedResponse::json(403, R"({"message": "Action non autorisée."})"));
        console.press(QStringLiteral("Terminer le match"));
        QTRY_VERIFY(console.dialog());
        buttonReading(*console.dialog(), QStringLiteral("Terminer"))->click();
        // The page closes although the server refused, so the destructor of Console finds nothing
        // to pop.
        QTRY_VERIFY(!console.screen());
        QCOMPARE(console.f.server.requestsTo(QStringLiteral("/api/matches/5/end")).size(), 1);
        // Looked for in the whole window, since the console that asked for the end no longer
        // exists.
        QCOMPARE(snackText(&console.f.window), QStringLiteral("Action non autorisée."));
    }
};

KELZA_TEST_MAIN(TestMatchLiveConsoleScreen)
#include "tst_match_live_console_screen.moc"
