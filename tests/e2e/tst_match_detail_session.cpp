#include "client_session.h"

#include "features/matches/presentation/match_detail/match_detail_screen.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "shared/paths/matches_paths.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// The first demo match in progress that has events (a finished match's events no longer
// change).
qint64 matchWithEvents(ClientSession &session)
{
    for (const QJsonObject &match : session.server().store().all(QStringLiteral("matches"))) {
        const qint64 id = match.value(QStringLiteral("id")).toInteger();
        if (match.value(QStringLiteral("statut")).toInt() == 1 &&
            !session.serverGet(QStringLiteral("/matches/%1/overview").arg(id))
                 .value(QStringLiteral("evenements"))
                 .toArray()
                 .isEmpty())
            return id;
    }
    return 0;
}

// The server's statut of the first event of the match.
qint64 firstEventStatut(ClientSession &session, qint64 matchId)
{
    return session.serverGet(QStringLiteral("/matches/%1/overview").arg(matchId))
        .value(QStringLiteral("evenements"))
        .toArray()
        .first()
        .toObject()
        .value(QStringLiteral("statut"))
        .toInteger();
}

bool followsMatch(ClientSession &session, qint64 matchId)
{
    return session.serverGet(QStringLiteral("/follow/status?tables=matchs&id_entre=%1").arg(matchId))
        .value(QStringLiteral("following"))
        .toBool();
}

// A demo match with a team the manager owns and one of its players not convoked: the match,
// the side ("domicile" or "exterieur") and the player; a match of 0 when there is none.
struct Convocation
{
    qint64 matchId = 0;
    QString side;
    qint64 playerId = 0;
};

Convocation unconvokedPlayerOfOwnTeam(ClientSession &session)
{
    qint64 managerId = 0;
    for (const QJsonObject &user : session.server().store().all(QStringLiteral("users")))
        if (user.value(QStringLiteral("email")).toString() == managerEmail)
            managerId = user.value(QStringLiteral("id")).toInteger();
    QSet<qint64> ownTeams;
    for (const QJsonObject &team : session.server().store().all(QStringLiteral("teams")))
        if (team.value(QStringLiteral("id_utilisateur")).toInteger() == managerId)
            ownTeams.insert(team.value(QStringLiteral("id")).toInteger());
    for (const QJsonObject &match : session.server().store().all(QStringLiteral("matches"))) {
        const qint64 id = match.value(QStringLiteral("id")).toInteger();
        for (const QString side : {QStringLiteral("domicile"), QStringLiteral("exterieur")}) {
            if (!ownTeams.contains(match.value(u"id_equipe_"_qs + side).toInteger()))
                continue;
            const QJsonArray players = session.serverGet(QStringLiteral("/matches/%1/overview").arg(id))
                                           .value(u"selection_"_qs + side)
                                           .toArray();
            for (const QJsonValue &player : players)
                if (player.toObject().value(QStringLiteral("statut")).toInteger() == 0)
                    return {id, side, player.toObject().value(QStringLiteral("id")).toInteger()};
        }
    }
    return {};
}

// The server's statut of `playerId` in the match's selection of `side`.
qint64 selectionStatut(ClientSession &session, const Convocation &convocation)
{
    const QJsonArray players = session.serverGet(QStringLiteral("/matches/%1/overview").arg(convocation.matchId))
                                   .value(u"selection_"_qs + convocation.side)
                                   .toArray();
    for (const QJsonValue &player : players)
        if (player.toObject().value(QStringLiteral("id")).toInteger() == convocation.playerId)
            return player.toObject().value(QStringLiteral("statut")).toInteger();
    return -1;
}

// The shown buttons of the page whose tool tip reads `text` (icon buttons), in the page's order.
QList<QAbstractButton *> shownIconButtons(const QWidget *page, const QString &text)
{
    QList<QAbstractButton *> found;
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->toolTip() == text)
            found.append(button);
    }
    return found;
}

// The shown button of the page reading `text`, the first in the page's order.
QAbstractButton *shownButtonInMatchDetailSession(const QWidget *page, const QString &text)
{
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->text() == text)
            return button;
    }
    return nullptr;
}

// The validity button of the first event row shown, or null.
QAbstractButton *firstEventButton(const QWidget *page)
{
    for (const QWidget *row : page->findChildren<QWidget *>(QStringLiteral("eventRow"))) {
        if (row->isVisible())
            return row->findChild<QAbstractButton *>(QStringLiteral("eventButton"));
    }
    return nullptr;
}

QString firstEventButtonText(const QWidget *page)
{
    const QAbstractButton *button = firstEventButton(page);
    return button ? button->text() : QString();
}

} // namespace

class TestMatchDetailSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The administrator opens a demo match, follows it, then cancels and validates its
    // first event; the server holds each change and the page shows it.
    void followAndChangeAnEvent()
    {
        ClientSession session;
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn());
        const qint64 matchId = matchWithEvents(session);
        QVERIFY(matchId > 0);
        QCOMPARE(firstEventStatut(session, matchId), 1);
        QVERIFY(!followsMatch(session, matchId));

        Navigation(session.container()).open(matches_paths::match(matchId));
        MatchDetailScreen *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = session.showRoot().findChild<MatchDetailScreen *>()) &&
                                     shownButtonInMatchDetailSession(page, QStringLiteral("Suivre ce match")),
                                 networkTimeout);

        shownButtonInMatchDetailSession(page, QStringLiteral("Suivre ce match"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(shownButtonInMatchDetailSession(page, QStringLiteral("Ne plus suivre")),
                                 networkTimeout);
        QVERIFY(followsMatch(session, matchId));

        page->selectTab(MatchDetailScreen::events);
        QTRY_COMPARE_WITH_TIMEOUT(firstEventButtonText(page), QStringLiteral("Annuler"), networkTimeout);
        firstEventButton(page)->click();
        QTRY_COMPARE_WITH_TIMEOUT(firstEventStatut(session, matchId), 0, networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(firstEventButtonText(page), QStringLiteral("Valider"), networkTimeout);
        QCOMPARE(page->selectedTab(), int(MatchDetailScreen::events));

        firstEventButton(page)->click();
        QTRY_COMPARE_WITH_TIMEOUT(firstEventStatut(session, matchId), 1, networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(firstEventButtonText(page), QStringLiteral("Annuler"), networkTimeout);
    }

    // The manager convokes a player of his team for a demo match from the selections tab; the
    // server holds the convocation and the row offers "Retirer".
    void convokeAsTeamOwner()
    {
        ClientSession session;
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn(managerEmail, managerPassword));
        const Convocation convocation = unconvokedPlayerOfOwnTeam(session);
        QVERIFY(convocation.matchId > 0);

        Navigation(session.container()).open(matches_paths::match(convocation.matchId));
        MatchDetailScreen *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(page = session.showRoot().findChild<MatchDetailScreen *>(), networkTimeout);
        page->selectTab(MatchDetailScreen::selections);
        QTRY_VERIFY_WITH_TIMEOUT(!shownIconButtons(page, QStringLiteral("Convoquer")).isEmpty(), networkTimeout);
        const qsizetype convoked = shownIconButtons(page, QStringLiteral("Retirer")).size();
        shownIconButtons(page, QStringLiteral("Convoquer")).constFirst()->click();
        QTRY_COMPARE_WITH_TIMEOUT(selectionStatut(session, convocation), 1, networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(shownIconButtons(page, QStringLiteral("Retirer")).size(), convoked + 1,
                                  networkTimeout);
    }
};

KELZA_TEST_MAIN(TestMatchDetailSession)
#include "tst_match_detail_session.moc"
