#include "client_session.h"

#include "features/matches/presentation/match_detail/match_detail_screen.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "shared/paths/matches_paths.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// The first demo match that has events.
qint64 matchWithEvents(ClientSession &session)
{
    for (const QJsonObject &match : session.server().store().all(QStringLiteral("matches"))) {
        const qint64 id = match.value(QStringLiteral("id")).toInteger();
        if (!session.serverGet(QStringLiteral("/matches/%1/overview").arg(id))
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

// The shown button of the page reading `text`, the first in the page's order.
QAbstractButton *shownButton(const QWidget *page, const QString &text)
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
                                     shownButton(page, QStringLiteral("Suivre ce match")),
                                 networkTimeout);

        shownButton(page, QStringLiteral("Suivre ce match"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(shownButton(page, QStringLiteral("Ne plus suivre")), networkTimeout);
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
};

QTEST_MAIN(TestMatchDetailSession)
#include "tst_match_detail_session.moc"
