#include "client_session.h"

#include "features/matches/presentation/live/live_clock.h"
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
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// A demo match to come whose two selections both hold players, or 0.
qint64 matchToComeWithPlayers(ClientSession &session)
{
    for (const QJsonObject &match : session.server().store().all(QStringLiteral("matches"))) {
        if (match.value(QStringLiteral("statut")).toInt() != 0)
            continue;
        const qint64 id = match.value(QStringLiteral("id")).toInteger();
        const QJsonObject overview = session.serverGet(QStringLiteral("/matches/%1/overview").arg(id));
        if (!overview.value(QStringLiteral("selection_domicile")).toArray().isEmpty() &&
            !overview.value(QStringLiteral("selection_exterieur")).toArray().isEmpty())
            return id;
    }
    return 0;
}

// The match as the server holds it now.
struct ServerMatch
{
    qint64 statut = -1;
    QJsonArray events;
    QJsonObject match;

    // The clock text of the server's last valid event.
    QString lastValidTime() const
    {
        QString temps = QStringLiteral("00:00");
        for (const QJsonValue &event : events)
            if (event.toObject().value(QStringLiteral("statut")).toInt() == 1)
                temps = event.toObject().value(QStringLiteral("temps")).toString();
        return live_console::clockText(live_console::parseClock(temps));
    }

    qsizetype validGoalsOf(qint64 teamId) const
    {
        qsizetype goals = 0;
        for (const QJsonValue &value : events) {
            const QJsonObject event = value.toObject();
            goals += event.value(QStringLiteral("jeu")).toString() == u"Buts Marqués" &&
                event.value(QStringLiteral("id_equipe")).toInteger() == teamId &&
                event.value(QStringLiteral("statut")).toInt() == 1;
        }
        return goals;
    }
};

ServerMatch serverMatch(ClientSession &session, qint64 matchId)
{
    const QJsonObject overview = session.serverGet(QStringLiteral("/matches/%1/overview").arg(matchId));
    const QJsonObject match = overview.value(QStringLiteral("match")).toObject();
    return {match.value(QStringLiteral("statut")).toInt(), overview.value(QStringLiteral("evenements")).toArray(),
            match};
}

QAbstractButton *shownButtonInMatchLiveConsole(const QWidget *root, const QString &text)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->isEnabled() && button->text() == text)
            return button;
    return nullptr;
}

QString clockText(const QWidget *page)
{
    const auto *clock = page->findChild<LiveClockPill *>();
    return clock && clock->isVisible() ? clock->text() : QString();
}

} // namespace

class TestMatchLiveConsole : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The administrator runs a demo match from the console: start, a goal for each side,
    // stop, resume, one goal cancelled, end. The server holds each step and the console's
    // clock stands at the time of the server's last valid event after each.
    void runAMatch()
    {
        ClientSession session;
        // The console's clock waits in virtual time: it stands still unless moved.
        test::VirtualSleeper &clockWaits = session.screenSleeper();
        clockWaits.setMode(test::VirtualSleeper::Mode::Manual);
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn());
        const qint64 matchId = matchToComeWithPlayers(session);
        QVERIFY(matchId > 0);
        const qint64 homeId = serverMatch(session, matchId).match.value(u"id_equipe_domicile"_qs).toInteger();
        const qint64 awayId = serverMatch(session, matchId).match.value(u"id_equipe_exterieur"_qs).toInteger();

        Navigation(session.container()).open(matches_paths::live(matchId));
        QPointer<MatchLiveConsoleScreen> page;
        QTRY_VERIFY_WITH_TIMEOUT((page = session.showRoot().findChild<MatchLiveConsoleScreen *>()) &&
                                     shownButtonInMatchLiveConsole(page, QStringLiteral("Démarrer le match")),
                                 networkTimeout);
        QCOMPARE(clockText(page), QStringLiteral("00:00"));

        const auto step = [&](const QString &button, qint64 statut, const QString &next) {
            QAbstractButton *pressed = shownButtonInMatchLiveConsole(page, button);
            QVERIFY2(pressed, qPrintable(button));
            pressed->click();
            QTRY_COMPARE_WITH_TIMEOUT(serverMatch(session, matchId).statut, statut, networkTimeout);
            QTRY_VERIFY_WITH_TIMEOUT(shownButtonInMatchLiveConsole(page, next), networkTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(clockText(page), serverMatch(session, matchId).lastValidTime(), networkTimeout);
        };
        const auto goal = [&](int side, qint64 teamId) {
            const qsizetype before = serverMatch(session, matchId).validGoalsOf(teamId);
            QList<LiveTeamPanel *> panels = page->findChildren<LiveTeamPanel *>();
            QCOMPARE(panels.size(), 2);
            for (QAbstractButton *button : panels.at(side)->findChildren<QAbstractButton *>(u"eventType"_qs))
                if (button->property("eventType").toString() == u"Buts Marqués")
                    button->click();
            ui::BottomSheet *sheet = nullptr;
            QTRY_VERIFY(sheet = session.showRoot().window()->findChild<ui::BottomSheet *>());
            QAbstractButton *player = sheet->findChild<QAbstractButton *>(u"playerChoice"_qs);
            QVERIFY(player);
            player->click();
            QTRY_COMPARE_WITH_TIMEOUT(serverMatch(session, matchId).validGoalsOf(teamId), before + 1, networkTimeout);
            QTRY_VERIFY_WITH_TIMEOUT(!session.showRoot().window()->findChild<ui::BottomSheet *>(), networkTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(clockText(page), serverMatch(session, matchId).lastValidTime(), networkTimeout);
        };

        step(QStringLiteral("Démarrer le match"), 1, QStringLiteral("Stopper le match"));
        goal(0, homeId);
        goal(1, awayId);
        QTRY_VERIFY_WITH_TIMEOUT(shownButtonInMatchLiveConsole(page, QStringLiteral("Stopper le match")),
                                 networkTimeout);
        step(QStringLiteral("Stopper le match"), 1, QStringLiteral("Reprendre le match"));
        QCOMPARE(serverMatch(session, matchId).events.last().toObject().value(u"jeu"_qs).toString(), u"Pause"_qs);
        step(QStringLiteral("Reprendre le match"), 1, QStringLiteral("Stopper le match"));

        // The away goal is the newest team event: its row comes first with "Annuler".
        QAbstractButton *cancel = shownButtonInMatchLiveConsole(page, QStringLiteral("Annuler"));
        QVERIFY(cancel);
        cancel->click();
        QTRY_COMPARE_WITH_TIMEOUT(serverMatch(session, matchId).validGoalsOf(awayId), 0, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(shownButtonInMatchLiveConsole(page, QStringLiteral("Valider")), networkTimeout);
        QCOMPARE(serverMatch(session, matchId).validGoalsOf(homeId), 1);

        shownButtonInMatchLiveConsole(page, QStringLiteral("Terminer le match"))->click();
        ui::ModalDialog *dialog = nullptr;
        QTRY_VERIFY(dialog = page->findChild<ui::ModalDialog *>());
        QTRY_VERIFY(shownButtonInMatchLiveConsole(dialog, QStringLiteral("Terminer")));
        shownButtonInMatchLiveConsole(dialog, QStringLiteral("Terminer"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page, networkTimeout);
        const ServerMatch ended = serverMatch(session, matchId);
        QCOMPARE(ended.statut, 3);
        QCOMPARE(ended.validGoalsOf(homeId), 1);
        QCOMPARE(ended.validGoalsOf(awayId), 0);
        QString score;
        for (const QJsonValue &row : ended.match.value(u"scores"_qs).toArray())
            score += QString::number(row.toObject().value(u"id_equipe"_qs).toInteger()) + u':' +
                QString::number(row.toObject().value(u"buts"_qs).toInteger()) + u' ';
        QVERIFY2(score.contains(QStringLiteral("%1:1").arg(homeId)) &&
                     score.contains(QStringLiteral("%1:0").arg(awayId)),
                 qPrintable(score));
        clockWaits.completeAll();
        QCOMPARE(clockWaits.pendingCount(), 0);
    }
};

KELZA_TEST_MAIN(TestMatchLiveConsole)
#include "tst_match_live_console.moc"
