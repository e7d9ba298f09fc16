/*
 * Checks the live clock's three functions as plain data, without a screen. The overview rows build
 * match-level and team events through the helpers below, hand them to clockOf and compare the time
 * and the running flag apart. The time comes from the last valid event, while the running flag
 * also needs a match in progress and a kick-off or resumption as its last valid match-level event.
 * The parsing and formatting rows then fix how a text becomes seconds and back, with unusable
 * texts read as 0.
 */
#include "features/matches/presentation/live/live_clock.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::live_console;

Q_DECLARE_METATYPE(kelza::MatchOverview)
Q_DECLARE_METATYPE(kelza::live_console::ClockState)

namespace {

// The two ids must differ from each other and from 0, since an event with team 0 belongs to the
// match itself.
constexpr qint64 home = 10;
constexpr qint64 away = 20;

// A status of 1 makes the event valid and 0 makes it cancelled; the rows rely on the default for
// valid events.
GameEvent gameEvent(qint64 team, const QString &jeu, const QString &temps, qint64 statut = 1)
{
    GameEvent game;
    game.idEquipe = team;
    game.jeu = jeu;
    game.temps = temps;
    game.statut = statut;
    return game;
}

// The order of the events matters: clockOf takes the last valid one in the list, so rows append
// them as they happened.
MatchOverview clockOverview(qint64 statut, QList<GameEvent> events)
{
    MatchOverview result;
    result.match.statut = statut;
    result.match.idEquipeDomicile = home;
    result.match.idEquipeExterieur = away;
    result.events = std::move(events);
    return result;
}

} // namespace

class TestLiveClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clockOfFetchedOverview_data()
    {
        QTest::addColumn<MatchOverview>("overview");
        QTest::addColumn<ClockState>("clock");
        const GameEvent kickOff = gameEvent(0, QStringLiteral("Début de match"), QStringLiteral("12:05"));
        const GameEvent goal = gameEvent(home, QStringLiteral("Buts Marqués"), QStringLiteral("30:10"));
        // The goal at 30:10 comes last, so the clock reads 30 * 60 + 10 = 1810 seconds, not the
        // 725 of the kick-off at 12:05.
        QTest::newRow("running from the last valid event")
            << clockOverview(1, {kickOff, goal}) << ClockState{30 * 60 + 10, true};
        QTest::newRow("running after the old spelling of the kick-off")
            << clockOverview(1, {gameEvent(0, QStringLiteral("Debut de match"), QStringLiteral("00:00"))})
            << ClockState{0, true};
        QTest::newRow("running after a resumption")
            << clockOverview(1,
                             {kickOff, gameEvent(0, QStringLiteral("Pause"), QStringLiteral("45:00")),
                              gameEvent(0, QStringLiteral("Reprise de match"), QStringLiteral("45:00")),
                              gameEvent(away, QStringLiteral("Corners"), QStringLiteral("47:30"))})
            << ClockState{47 * 60 + 30, true};
        QTest::newRow("paused") << clockOverview(
                                       1,
                                       {kickOff, goal, gameEvent(0, QStringLiteral("Pause"), QStringLiteral("45:00"))})
                                << ClockState{45 * 60, false};
        // Time and state come from different events here: the card gives 46:00, while the pause,
        // still the last match-level event, keeps the clock stopped.
        QTest::newRow("paused, a team event after the pause sets the time")
            << clockOverview(1,
                             {kickOff, gameEvent(0, QStringLiteral("Pause"), QStringLiteral("45:00")),
                              gameEvent(home, QStringLiteral("Cartons Jaunes"), QStringLiteral("46:00"))})
            << ClockState{46 * 60, false};
        // A team event gives a time but cannot start the clock; without a kick-off it stands at
        // 30:10.
        QTest::newRow("no match-level event") << clockOverview(1, {goal}) << ClockState{30 * 60 + 10, false};
        QTest::newRow("a cancelled last event is skipped")
            << clockOverview(
                   1, {kickOff, goal, gameEvent(away, QStringLiteral("Buts Marqués"), QStringLiteral("40:00"), 0)})
            << ClockState{30 * 60 + 10, true};
        QTest::newRow("a cancelled resumption leaves the pause")
            << clockOverview(1,
                             {kickOff, gameEvent(0, QStringLiteral("Pause"), QStringLiteral("45:00")),
                              gameEvent(0, QStringLiteral("Reprise de match"), QStringLiteral("45:00"), 0)})
            << ClockState{45 * 60, false};
        QTest::newRow("to come without events") << clockOverview(0, {}) << ClockState{0, false};
        QTest::newRow("finished")
            << clockOverview(3, {kickOff, goal, gameEvent(0, QStringLiteral("Fin de match"), QStringLiteral("93:12"))})
            << ClockState{93 * 60 + 12, false};
        // The status wins over the events: status 3 stops the clock even though the same list runs
        // under status 1.
        QTest::newRow("finished while its last match-level event is a kick-off")
            << clockOverview(3, {kickOff, goal}) << ClockState{30 * 60 + 10, false};
        QTest::newRow("cancelled match") << clockOverview(2, {kickOff}) << ClockState{12 * 60 + 5, false};
    }

    void clockOfFetchedOverview()
    {
        QFETCH(MatchOverview, overview);
        QFETCH(ClockState, clock);
        const ClockState derived = clockOf(overview);
        // The fields are compared one by one, so a failure tells whether the time or the running
        // flag is wrong.
        QCOMPARE(derived.seconds, clock.seconds);
        QCOMPARE(derived.running, clock.running);
    }

    void parseClock_data()
    {
        QTest::addColumn<QString>("temps");
        QTest::addColumn<qint64>("seconds");
        // 45 * 60 + 30 = 2730.
        QTest::newRow("minutes and seconds") << "45:30" << qint64(2730);
        QTest::newRow("minutes only") << "45" << qint64(2700);
        // An unreadable part counts as 0 and the other part is kept, whereas a part out of range
        // or a third part turns the whole text into 0.
        QTest::newRow("unreadable seconds") << "45:xx" << qint64(2700);
        QTest::newRow("unreadable minutes") << "ab:30" << qint64(30);
        QTest::newRow("three parts") << "1:2:3" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("a colon alone") << ":" << qint64(0);
        QTest::newRow("seconds left empty") << "12:" << qint64(720);
        QTest::newRow("past a hundred minutes") << "100:05" << qint64(6005);
        QTest::newRow("unreadable single part") << "mi-temps" << qint64(0);
        QTest::newRow("the longest clock") << "999:59" << qint64(999 * 60 + 59);
        QTest::newRow("negative minutes") << "-5" << qint64(0);
        QTest::newRow("negative minutes and seconds") << "-5:00" << qint64(0);
        QTest::newRow("negative seconds") << "45:-1" << qint64(0);
        QTest::newRow("seconds past 59") << "45:75" << qint64(0);
        QTest::newRow("minutes past the longest clock") << "1000:00" << qint64(0);
        // 153722867280912931 * 60 is 9223372036854775860, just above the largest qint64,
        // 9223372036854775807, so the range has to be checked before multiplying.
        QTest::newRow("minutes whose seconds overflow") << "153722867280912931:00" << qint64(0);
        QTest::newRow("the largest number") << "9223372036854775807:59" << qint64(0);
        QTest::newRow("the smallest number") << "-9223372036854775808" << qint64(0);
        QTest::newRow("beyond any number") << "99999999999999999999999:00" << qint64(0);
        QTest::newRow("a plus sign") << "+45:30" << qint64(2730);
        QTest::newRow("markup") << "<b>45</b>:00" << qint64(0);
        QTest::newRow("an apostrophe") << "-5'" << qint64(0);
    }

    void parseClock()
    {
        QFETCH(QString, temps);
        QFETCH(qint64, seconds);
        // The namespace is spelled out because the slot has the same name as the function and
        // would hide it.
        QCOMPARE(live_console::parseClock(temps), seconds);
    }

    void clockText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("under a minute") << qint64(9) << "00:09";
        QTest::newRow("first half") << qint64(2730) << "45:30";
        // 5999 is 99 * 60 + 59; six seconds later the minutes take a third digit instead of
        // wrapping.
        QTest::newRow("last second under a hundred minutes") << qint64(5999) << "99:59";
        QTest::newRow("past 99 minutes") << qint64(6005) << "100:05";
    }

    void clockText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(live_console::clockText(seconds), text);
        // The text is parsed back, so formatting and parsing must stay inverse for these values:
        // 6005 gives 100:05, which gives 6005 again.
        QCOMPARE(live_console::parseClock(text), seconds);
    }
};

KELZA_TEST_GUILESS_MAIN(TestLiveClock)
#include "tst_live_clock.moc"
