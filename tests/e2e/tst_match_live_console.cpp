/*
 * Plays a whole match through the live console and compares the screen with the server after the
 * main steps. The console's waits and the server's clock both run on one virtual sleeper, so the
 * test decides how much match time passes and can expect exact minutes. Small helpers read the two
 * sides into the same form, a clock text, a score and a list of event lines, and lambdas in the
 * test press the buttons and wait for both sides to follow. The steps build on each other: each
 * expected minute is the sum of the time played before it.
 */
#include "client_session.h"

#include "features/matches/presentation/live/live_clock_pill.h"
#include "features/matches/presentation/live/live_team_panel.h"
#include "features/matches/presentation/live/match_live_console_screen.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/modal_dialog.h"
#include "shared/paths/matches_paths.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <chrono>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// A demo match to come whose two selections both hold players, or 0.
qint64 matchToComeWithPlayers(ClientSession &session)
{
    // The store gives the list of matches, but the selections come from the overview route, which
    // is asked only for matches that pass the `statut` test.
    for (const QJsonObject &match : session.server().store().all(QStringLiteral("matches"))) {
        if (match.value(QStringLiteral("statut")).toInt() != 0)
            continue;
        const qint64 id = match.value(QStringLiteral("id")).toInteger();
        const QJsonObject overview = session.serverGet(QStringLiteral("/matches/%1/overview").arg(id));
        if (!overview.value(QStringLiteral("selection_domicile")).toArray().isEmpty() &&
            !overview.value(QStringLiteral("selection_exterieur")).toArray().isEmpty())
            return id;
    }
    // The caller checks for an id above 0, so a lack of such a match fails there instead of
    // opening a wrong page.
    return 0;
}

// The match as the server holds it now.
struct ServerMatch
{
    // `serverMatch()` sets all three fields, so -1 stays only in a value built without it.
    qint64 statut = -1;
    QJsonArray events;
    QJsonObject match;

    qsizetype validGoalsOf(qint64 teamId) const
    {
        qsizetype goals = 0;
        for (const QJsonValue &value : events) {
            const QJsonObject event = value.toObject();
            // Adds the result of the three tests as 1 or 0. A cancelled goal stays in the list
            // with another `statut`, so it has to be left out here.
            goals += event.value(QStringLiteral("jeu")).toString() == u"Buts Marqués" &&
                event.value(QStringLiteral("id_equipe")).toInteger() == teamId &&
                event.value(QStringLiteral("statut")).toInt() == 1;
        }
        return goals;
    }
};

// Each call asks the server again, so a value kept by the caller is a snapshot and the waits must
// call this anew. The braces fill the fields in the order they are declared.
ServerMatch serverMatch(ClientSession &session, qint64 matchId)
{
    const QJsonObject overview = session.serverGet(QStringLiteral("/matches/%1/overview").arg(matchId));
    const QJsonObject match = overview.value(QStringLiteral("match")).toObject();
    return {match.value(QStringLiteral("statut")).toInt(), overview.value(QStringLiteral("evenements")).toArray(),
            match};
}

// A disabled button counts as not shown, so waiting for a result here also waits until the button
// can be pressed.
QAbstractButton *shownButtonInMatchLiveConsole(const QWidget *root, const QString &text)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->isEnabled() && button->text() == text)
            return button;
    return nullptr;
}

// A missing or hidden clock gives an empty text, which equals no expected time, so a wait on it
// goes on until the clock appears.
QString clockText(const QWidget *page)
{
    const auto *clock = page->findChild<LiveClockPill *>();
    return clock && clock->isVisible() ? clock->text() : QString();
}

// The console's event rows as they read from the top: "<type> <time>", a cancelled one
// marked "(annulé)".
QStringList consoleEvents(const QWidget *page)
{
    QList<QWidget *> rows;
    for (QWidget *row : page->findChildren<QWidget *>(QStringLiteral("eventRow")))
        if (row->isVisible())
            rows.append(row);
    // `findChildren()` follows the object tree, not the layout, so the rows are sorted by their
    // height on the page to get the order a reader sees.
    std::sort(rows.begin(), rows.end(),
              [page](QWidget *a, QWidget *b) { return a->mapTo(page, QPoint()).y() < b->mapTo(page, QPoint()).y(); });
    QStringList texts;
    for (QWidget *row : rows) {
        const auto *label = row->findChild<QLabel *>(QStringLiteral("eventLabel"));
        const auto *time = row->findChild<QLabel *>(QStringLiteral("eventTime"));
        // The strike-out of the label's font is the only sign of a cancelled event read here.
        texts << label->text() + u' ' + time->text() + (label->font().strikeOut() ? u" (annulé)"_qs : QString());
    }
    return texts;
}

// The same read from the server: its last twelve events, newest first.
QStringList serverEvents(const ServerMatch &match)
{
    QStringList texts;
    // Walks back from the end of the list. With 15 events it takes indexes 14 down to 3, which
    // makes twelve.
    for (qsizetype index = match.events.size() - 1; index >= 0 && texts.size() < 12; --index) {
        const QJsonObject event = match.events.at(index).toObject();
        // The console's time label ends with an apostrophe that the server's value lacks, so it is
        // added here: `12:30` becomes `12:30'`.
        texts << event.value(u"jeu"_qs).toString() + u' ' + event.value(u"temps"_qs).toString() + u'\'' +
                (event.value(u"statut"_qs).toInt() == 1 ? QString() : u" (annulé)"_qs);
    }
    return texts;
}

} // namespace

class TestMatchLiveConsole : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The administrator runs a demo match from the console, the console's clock and the
    // server's in the same virtual time: start, a goal for each side, stop, resume, the away
    // goal cancelled, end. After each step the console and the server agree on the clock
    // (the minute of the pause and of the end as the server stamps them), the score and the
    // list of events; the clock never goes back on the cancellation.
    void runAMatch()
    {
        ClientSession session;
        // The console's clock waits in virtual time: it stands still unless moved, and the
        // server's clock moves with it.
        test::VirtualSleeper &clockWaits = session.screenSleeper();
        // In this mode time moves only through `advance()`, so slow network replies don't shift
        // the expected minutes.
        clockWaits.setMode(test::VirtualSleeper::Mode::Manual);
        const QDateTime kickOffDay = QDateTime::currentDateTimeUtc();
        // The server's time is the fixed start plus the virtual time elapsed: after 750 virtual
        // seconds it reads 12 min 30 s later. It is set before the sign-in so that the whole
        // session uses it.
        session.setServerClock([kickOffDay, &clockWaits] { return kickOffDay.addMSecs(clockWaits.elapsed().count()); });
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn());
        const qint64 matchId = matchToComeWithPlayers(session);
        QVERIFY(matchId > 0);
        const qint64 homeId = serverMatch(session, matchId).match.value(u"id_equipe_domicile"_qs).toInteger();
        const qint64 awayId = serverMatch(session, matchId).match.value(u"id_equipe_exterieur"_qs).toInteger();

        Navigation(session.container()).open(matches_paths::live(matchId));
        // The pointer turns null when the screen is destroyed, which the end of the test waits
        // for.
        QPointer<MatchLiveConsoleScreen> page;
        QTRY_VERIFY_WITH_TIMEOUT((page = session.showRoot().findChild<MatchLiveConsoleScreen *>()) &&
                                     shownButtonInMatchLiveConsole(page, QStringLiteral("Démarrer le match")),
                                 networkTimeout);
        QCOMPARE(clockText(page), QStringLiteral("00:00"));

        // The console and the server agree: the clock, the score and the events.
        const auto agree = [&](const QString &clock) {
            // The clock is waited for first, then the server is read once and the console's rows
            // get time to catch up with that snapshot. The score is compared last, counted from
            // the snapshot's valid goals.
            QTRY_COMPARE_WITH_TIMEOUT(clockText(page), clock, networkTimeout);
            const ServerMatch server = serverMatch(session, matchId);
            QTRY_COMPARE_WITH_TIMEOUT(consoleEvents(page), serverEvents(server), networkTimeout);
            const auto *score = page->findChild<QLabel *>(QStringLiteral("liveScore"));
            QVERIFY(score);
            QCOMPARE(score->text(),
                     QStringLiteral("%1 - %2").arg(server.validGoalsOf(homeId)).arg(server.validGoalsOf(awayId)));
        };
        const auto play = [&](std::chrono::seconds time) { clockWaits.advance(time); };
        // Presses a button, then waits for the server's `statut` and for the button that must
        // follow. Pause and resume leave `statut` at 1, so for them only the next button shows
        // that the step is done.
        const auto step = [&](const QString &button, qint64 statut, const QString &next) {
            QAbstractButton *pressed = shownButtonInMatchLiveConsole(page, button);
            QVERIFY2(pressed, qPrintable(button));
            pressed->click();
            QTRY_COMPARE_WITH_TIMEOUT(serverMatch(session, matchId).statut, statut, networkTimeout);
            QTRY_VERIFY_WITH_TIMEOUT(shownButtonInMatchLiveConsole(page, next), networkTimeout);
        };
        // `side` is the panel's index, 0 for home and 1 for away, and `teamId` must be the team of
        // that same side, as the goal is looked for under it.
        const auto goal = [&](int side, qint64 teamId) {
            const qsizetype before = serverMatch(session, matchId).validGoalsOf(teamId);
            QList<LiveTeamPanel *> panels = page->findChildren<LiveTeamPanel *>();
            QCOMPARE(panels.size(), 2);
            for (QAbstractButton *button : panels.at(side)->findChildren<QAbstractButton *>(u"eventType"_qs))
                if (button->property("eventType").toString() == u"Buts Marqués")
                    button->click();
            // The goal needs a player: the click opens a sheet, and the first player in it is
            // chosen.
            ui::BottomSheet *sheet = nullptr;
            QTRY_VERIFY(sheet = session.showRoot().window()->findChild<ui::BottomSheet *>());
            QAbstractButton *player = sheet->findChild<QAbstractButton *>(u"playerChoice"_qs);
            QVERIFY(player);
            player->click();
            QTRY_COMPARE_WITH_TIMEOUT(serverMatch(session, matchId).validGoalsOf(teamId), before + 1, networkTimeout);
            // The sheet has to be gone before the next goal, or the search for a sheet could find
            // this old one.
            QTRY_VERIFY_WITH_TIMEOUT(!session.showRoot().window()->findChild<ui::BottomSheet *>(), networkTimeout);
        };
        // Needs at least one event on the server, so it is first called after a goal. The time is
        // the server's own text, without the apostrophe.
        const auto lastServerEvent = [&] {
            const QJsonObject event = serverMatch(session, matchId).events.last().toObject();
            return event.value(u"jeu"_qs).toString() + u' ' + event.value(u"temps"_qs).toString();
        };

        step(QStringLiteral("Démarrer le match"), 1, QStringLiteral("Stopper le match"));
        agree(QStringLiteral("00:00"));
        play(std::chrono::seconds(12 * 60 + 30));
        goal(0, homeId);
        agree(QStringLiteral("12:30"));
        // 12:30 and 5:10 more make 17:40.
        play(std::chrono::seconds(5 * 60 + 10));
        goal(1, awayId);
        agree(QStringLiteral("17:40"));
        QCOMPARE(lastServerEvent(), QStringLiteral("Buts Marqués 17:40"));

        // The pause is stamped by the server's clock, at the minute the console shows.
        play(std::chrono::seconds(27 * 60 + 20));
        // 17:40 and 27:20 make 45:00, checked before the pause so that the stamp below has a known
        // minute to match.
        QCOMPARE(clockText(page), QStringLiteral("45:00"));
        step(QStringLiteral("Stopper le match"), 1, QStringLiteral("Reprendre le match"));
        QCOMPARE(lastServerEvent(), QStringLiteral("Pause 45:00"));
        agree(QStringLiteral("45:00"));
        // The server's clock moves on during the pause, to 60 minutes after the start, while the
        // match clock must stay at 45:00.
        play(std::chrono::minutes(15));
        agree(QStringLiteral("45:00"));
        step(QStringLiteral("Reprendre le match"), 1, QStringLiteral("Stopper le match"));
        QCOMPARE(lastServerEvent(), QStringLiteral("Reprise de match 45:00"));
        agree(QStringLiteral("45:00"));

        // The away goal is the newest team event: its row comes first with "Annuler". The
        // clock goes on from where it stood, not back to the event before.
        play(std::chrono::seconds(90));
        QAbstractButton *cancel = shownButtonInMatchLiveConsole(page, QStringLiteral("Annuler"));
        QVERIFY(cancel);
        cancel->click();
        // This was the only away goal, so cancelling it brings the count to 0.
        QTRY_COMPARE_WITH_TIMEOUT(serverMatch(session, matchId).validGoalsOf(awayId), 0, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(shownButtonInMatchLiveConsole(page, QStringLiteral("Valider")), networkTimeout);
        agree(QStringLiteral("46:30"));
        // The cancellation must leave the home goal alone.
        QCOMPARE(serverMatch(session, matchId).validGoalsOf(homeId), 1);

        // 46:30 and 30 seconds give the 47:00 expected for the end.
        play(std::chrono::seconds(30));
        shownButtonInMatchLiveConsole(page, QStringLiteral("Terminer le match"))->click();
        ui::ModalDialog *dialog = nullptr;
        QTRY_VERIFY(dialog = page->findChild<ui::ModalDialog *>());
        // The search is limited to the dialog and compares the whole text, so the console's
        // "Terminer le match" can't be taken for the confirmation.
        QTRY_VERIFY(shownButtonInMatchLiveConsole(dialog, QStringLiteral("Terminer")));
        shownButtonInMatchLiveConsole(dialog, QStringLiteral("Terminer"))->click();
        // Ending the match must also close the console, so from here on only the server is read.
        QTRY_VERIFY_WITH_TIMEOUT(!page, networkTimeout);
        const ServerMatch ended = serverMatch(session, matchId);
        QCOMPARE(ended.statut, 3);
        QCOMPARE(lastServerEvent(), QStringLiteral("Fin de match 47:00"));
        QCOMPARE(ended.validGoalsOf(homeId), 1);
        QCOMPARE(ended.validGoalsOf(awayId), 0);
        // Joins the stored scores as `team:goals` pairs, so that the check doesn't depend on their
        // order and a failure prints them all. Teams 4 and 9 would give `4:1 9:0 `.
        QString score;
        for (const QJsonValue &row : ended.match.value(u"scores"_qs).toArray())
            score += QString::number(row.toObject().value(u"id_equipe"_qs).toInteger()) + u':' +
                QString::number(row.toObject().value(u"buts"_qs).toInteger()) + u' ';
        QVERIFY2(score.contains(QStringLiteral("%1:1").arg(homeId)) &&
                     score.contains(QStringLiteral("%1:0").arg(awayId)),
                 qPrintable(score));
        // Virtual time no longer moves by itself, so waits still open are completed here, and none
        // may be left behind.
        clockWaits.completeAll();
        QCOMPARE(clockWaits.pendingCount(), 0);
    }
};

KELZA_TEST_MAIN(TestMatchLiveConsole)
#include "tst_match_live_console.moc"
