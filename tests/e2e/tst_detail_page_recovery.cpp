/*
 * Drives a signed-in client against a local server that is stopped and started again, to check
 * that a match page which failed to load repairs itself. The order matters: the first sync ends,
 * the server stops, a second sync reports the error, and the page opens and fails. After the
 * restart the test runs one more sync and does not touch the page, so the recovery has to come
 * from the sync.
 */
#include "client_session.h"
#include "shown_screen.h"

#include "core/sync/sync_service.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sync_banner.h"
#include "features/matches/presentation/match_detail/match_detail_screen.h"
#include "features/teams/application/teams_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "shared/paths/matches_paths.h"
#include "shared/widgets/error_state.h"
#include "support/event_woken_wait.h"
#include "support/test_main.h"

#include <QJsonObject>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Whether the match page shows the match (its tabs), not its error.
bool showsMatch(MatchDetailScreen *page)
{
    // The child can be missing or hidden before the match has loaded, and both count as not shown.
    const auto *match = page->findChild<QWidget *>(QStringLiteral("matchPage"));
    return match && match->isVisible() && !shown<ErrorState>(page);
}

} // namespace

class TestDetailPageRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // A match page opened while the server is stopped shows its error panel with
    // "Réessayer"; once a sync finds the server back, the page shows the match without any
    // action of the user.
    void aMatchPageThatFailedLoadsWhenTheServerIsBack()
    {
        ClientSession session({teamsSyncResource});
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn(managerEmail, managerPassword));
        // The first sync has to end before the server stops, or a run still under way could blur
        // the states checked below.
        QVERIFY(test::waitWokenFor([&session] { return session.endedSyncRuns() >= 1; }, networkTimeout));
        const QList<QJsonObject> matches = session.server().store().all(QStringLiteral("matches"));
        QVERIFY(!matches.isEmpty());
        const qint64 matchId = matches.first().value(QStringLiteral("id")).toInteger();
        const std::shared_ptr<SyncService> sync = session.container().read(syncServiceProvider);

        session.server().goOffline();
        QCoro::waitFor(sync->syncNow());
        QTRY_COMPARE_WITH_TIMEOUT(session.shownShell()->banner()->status(), SyncStatus::error, networkTimeout);
        Navigation(session.container()).open(matches_paths::match(matchId));
        MatchDetailScreen *page = nullptr;
        // The page is looked up again at each try, and the pointer that ends the wait is kept for
        // the comparison after the recovery.
        QTRY_VERIFY_WITH_TIMEOUT((page = shown<MatchDetailScreen>(&session.showRoot())) && shown<ErrorState>(page),
                                 networkTimeout);
        QVERIFY(!showsMatch(page));

        QVERIFY(session.server().goOnline());
        QCoro::waitFor(sync->syncNow());
        QTRY_VERIFY_WITH_TIMEOUT(showsMatch(page), networkTimeout);
        // The same widget must have recovered, rather than a new page opened in its place.
        QCOMPARE(shown<MatchDetailScreen>(&session.showRoot()), page);
        // One request in the server's log for the whole test: a page that reloaded several times
        // would fail here.
        QCOMPARE(session.server().requestLog().count(QStringLiteral("GET /matches/%1/overview").arg(matchId)), 1);
    }
};

KELZA_TEST_MAIN(TestDetailPageRecovery)
#include "tst_detail_page_recovery.moc"
