#include "client_session.h"
#include "club_teams_repository.h"

#include "core/sync/sync_providers.h"
#include "core/sync/sync_service.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/home/presentation/widgets/sidebar_tile.h"
#include "features/home/presentation/widgets/user_footer.h"
#include "support/test_main.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

QSet<QString> namesOfInSignedInSession(const QList<ClubTeam> &teams)
{
    QSet<QString> names;
    for (const ClubTeam &team : teams)
        names.insert(team.name);
    return names;
}

QSet<QString> serverTeamNames(ClientSession &session)
{
    QSet<QString> names;
    for (const QJsonObject &team : session.server().store().all(QStringLiteral("teams")))
        names.insert(team.value(QStringLiteral("nom")).toString());
    return names;
}

SidebarTile *badgeTile(const AppShell &shell)
{
    for (SidebarTile *tile : shell.sidebar()->tiles()) {
        if (tile->item().badge)
            return tile;
    }
    return nullptr;
}

QAction *actionShowing(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class TestSignedInSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void signsInSyncsAndSignsOut()
    {
        ClientSession session;
        ClubTeamsRepository teams(session.database(), session.api());
        auto sync = session.container().read(syncServiceProvider);
        sync->registerResource(ClubTeamsRepository::syncResource());

        QVERIFY(session.signIn());
        QVERIFY(session.server().requestLog().contains(QStringLiteral("POST /auth/login")));
        QVERIFY(session.api().token().has_value());
        AppShell *shell = session.shownShell();

        // The shell starts the first sync after its first frame; it pulls every page of the
        // server's teams into the cache.
        QTRY_VERIFY_WITH_TIMEOUT(session.endedSyncRuns() == 1, networkTimeout);
        QCOMPARE(session.syncStatuses().first(), SyncStatus::syncing);
        QCOMPARE(session.syncStatuses().last(), SyncStatus::idle);
        const QList<ClubTeam> cached = QCoro::waitFor(teams.all());
        QCOMPARE(cached.size(), session.server().store().all(QStringLiteral("teams")).size());
        QVERIFY2(cached.size() > 10, "the demo's teams take more than one page");
        QCOMPARE(namesOfInSignedInSession(cached), serverTeamNames(session));

        // The notifications entry of the sidebar shows the server's unread count.
        const int unread =
            session.serverGet(QStringLiteral("/notifications/unread-count")).value(QStringLiteral("count")).toInt(-1);
        QVERIFY2(unread > 0, "the demo administrator has unread notifications");
        SidebarTile *notifications = badgeTile(*shell);
        QVERIFY(notifications);
        QTRY_COMPARE_WITH_TIMEOUT(notifications->badgeCount(), unread, networkTimeout);

        // "Déconnexion" in the account menu signs out at the server and back to the sign-in page.
        QAction *signOut = actionShowing(shell->sidebar()->footer()->accountMenu(), QStringLiteral("Déconnexion"));
        QVERIFY(signOut);
        signOut->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/login"), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(session.server().requestLog().contains(QStringLiteral("POST /auth/logout")),
                                 networkTimeout);
        QVERIFY(!session.api().token().has_value());
        QVERIFY(!session.shownShell());
    }
};

KELZA_TEST_MAIN(TestSignedInSession)
#include "tst_signed_in_session.moc"
