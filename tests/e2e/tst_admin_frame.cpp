// The administrator opens the administration from the sidebar of the real client, moves
// between its sections by their tabs, goes back out of it, and resizes the window across the
// width where the administration lists change layout.

#include "client_session.h"

#include "features/admin/presentation/widgets/admin_scaffold.h"
#include "features/admin/presentation/widgets/admin_width.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/home/presentation/widgets/sidebar_tile.h"
#include "platform/routing/router.h"
#include "router/app_router.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

SidebarTile *tileTo(const AppShell &shell, const QString &path)
{
    for (SidebarTile *tile : shell.sidebar()->tiles())
        if (tile->item().path == path)
            return tile;
    return nullptr;
}

AdminScaffold *shownSection(QWidget &window)
{
    for (AdminScaffold *page : window.findChildren<AdminScaffold *>())
        if (page->isVisible())
            return page;
    return nullptr;
}

} // namespace

class TestAdminFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void throughTheSections()
    {
        ClientSession session;
        QVERIFY(session.signIn());
        App &window = session.showRoot();
        window.resize(1300, 800);
        AppShell *shell = session.shownShell();
        QVERIFY(shell);

        SidebarTile *administration = tileTo(*shell, QStringLiteral("/admin"));
        QVERIFY(administration);
        QTest::mouseClick(administration, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/admin"), networkTimeout);
        QTRY_VERIFY(shownSection(window));
        QCOMPARE(shownSection(window)->section(), AdminSection::dashboard);

        // Tab after tab, each page in place of the last.
        for (const AdminSection section : {AdminSection::users, AdminSection::teams}) {
            AdminScaffold *page = shownSection(window);
            QTest::mouseClick(page->sectionTabs()->tab(int(section)), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(session.location(), adminSectionRoute(section), networkTimeout);
            QTRY_VERIFY(shownSection(window) && shownSection(window)->section() == section);
        }
        // The current tab leaves the page as it is.
        AdminScaffold *teams = shownSection(window);
        QTest::mouseClick(teams->sectionTabs()->tab(int(AdminSection::teams)), Qt::LeftButton);
        QCOMPARE(session.location(), QStringLiteral("/admin/teams"));
        QCOMPARE(shownSection(window), teams);

        // Across the width of the administration's wide layout.
        window.resize(999, 800);
        QTRY_VERIFY(!isAdminWide(teams));
        QVERIFY(teams->sectionTabs()->isVisible());
        window.resize(1000, 800);
        QTRY_VERIFY(isAdminWide(teams));
        QVERIFY(teams->sectionTabs()->isVisible());

        // Going back never returns to a section left: with the sidebar there is nowhere to go
        // back to; below it, back goes up out of the administration.
        Router *router = session.container().read(routerProvider).get();
        QVERIFY(!router->back());
        QCOMPARE(session.location(), QStringLiteral("/admin/teams"));
        window.resize(600, 800);
        QTRY_VERIFY(router->canGoBack());
        QVERIFY(router->back());
        QTRY_VERIFY_WITH_TIMEOUT(!session.location().startsWith(QStringLiteral("/admin")), networkTimeout);
        QVERIFY(!shownSection(window));
    }
};

KELZA_TEST_MAIN(TestAdminFrame)
#include "tst_admin_frame.moc"
