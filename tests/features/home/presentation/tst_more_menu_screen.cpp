/*
 * Tests the "more" screen inside the whole shell: a ShellFixture starts the router at /more with a
 * given window width, and the tests then find the screen in the fixture's window. Sign-in and the
 * unread count arrive only once the event loop runs, so checks that depend on them use the QTRY
 * macros. Clicks on tiles and on the user card are followed through the router's location. The
 * last two tests measure geometry, in window coordinates where widgets with different parents are
 * compared.
 */
#include "shell_fixture.h"

#include "features/home/presentation/widgets/menu_tile.h"
#include "platform/ui/card.h"
#include "shared/widgets/section_header.h"
#include "support/test_main.h"

#include <QStandardPaths>

using namespace kelza;
using kelza::test::Session;
using kelza::test::ShellFixture;

namespace {

MoreMenuScreen *menuOf(const ShellFixture &f)
{
    // Searches the window anew at each call and gives null when there is no such screen, so a test
    // can also tell whether the same instance is still there.
    return f.window.findChild<MoreMenuScreen *>();
}

QStringList titlesOfInMoreMenu(const MoreMenuScreen &menu)
{
    QStringList titles;
    for (const MenuGroup &group : menu.groups())
        titles.append(group.title);
    return titles;
}

MenuTile *tileForInMoreMenu(const MoreMenuScreen &menu, const QString &path)
{
    for (MenuGrid *grid : menu.grids()) {
        for (MenuTile *tile : grid->tiles()) {
            if (tile->item().path == path)
                return tile;
        }
    }
    // Null means that no grid has a tile for the path; the callers here use the result unchecked,
    // so they must ask for paths the menu offers.
    return nullptr;
}

} // namespace

class TestMoreMenuScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        test::useAppTheme();
    }

    void userCardAndAdministrationFollowTheSignIn()
    {
        ShellFixture f(Session::administrator);
        f.start(QStringLiteral("/more"), 500);
        MoreMenuScreen *menu = menuOf(f);
        QVERIFY(menu);
        // Read before the event loop has run again, so the sign-in is still open: no user card and
        // no administration group yet.
        QCOMPARE(f.status(), SignInStatus::unknown);
        QVERIFY(!menu->userCard());
        QVERIFY(!titlesOfInMoreMenu(*menu).contains(QStringLiteral("Administration")));

        // Runs the event loop until the sign-in is through; the same screen must then have gained
        // the card and the sixth group.
        QTRY_COMPARE(f.status(), SignInStatus::signedIn);
        QVERIFY(menu->userCard());
        QCOMPARE(titlesOfInMoreMenu(*menu),
                 (QStringList{"Matchs", "Compétitions", "Équipes", "Communauté", "Mon compte", "Administration"}));
        QTest::mouseClick(menu->userCard(), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/profile"));
    }

    void notificationsBadge_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("1200 in full") << 1200 << "1200";
    }
    void notificationsBadge()
    {
        QFETCH(int, unread);
        QFETCH(QString, badge);
        ShellFixture f(Session::member, unread);
        f.start(QStringLiteral("/more"), 500);
        // Waits for the count itself. In the "none" row the badge text is empty both before and
        // after loading, so the check below could otherwise pass too early.
        QTRY_VERIFY(f.container.read(unreadNotificationsCountProvider).hasValue());
        MoreMenuScreen *menu = menuOf(f);
        // The macro evaluates the expression again at each try, so the tile is looked up afresh if
        // the grids are rebuilt meanwhile.
        QTRY_COMPARE(tileForInMoreMenu(*menu, QStringLiteral("/notifications"))->badgeText(), badge);
        QCOMPARE(tileForInMoreMenu(*menu, QStringLiteral("/calendar"))->badgeText(), QString());
    }

    void tilesOpenAboveTheMenu()
    {
        ShellFixture f;
        f.start(QStringLiteral("/more"), 500);
        MoreMenuScreen *menu = menuOf(f);
        QTest::mouseClick(tileForInMoreMenu(*menu, QStringLiteral("/settings")), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/settings"));
        QVERIFY(!menu->isVisible());
        QVERIFY(f.router->pop());
        QCOMPARE(f.router->location(), QStringLiteral("/more"));
        // The pointer must be the same as before: going back shows the screen that was covered,
        // not a new one.
        QCOMPARE(menuOf(f), menu);
        QVERIFY(menu->isVisible());
    }

    void gridKeepsTheTileShape()
    {
        ShellFixture f;
        f.start(QStringLiteral("/more"), 1200);
        MoreMenuScreen *menu = menuOf(f);
        // The index relies on the order of the groups: "Matchs", "Compétitions", "Équipes", then
        // this one.
        MenuGrid *grid = menu->grids().at(3); // "Communauté": four tiles
        QTRY_VERIFY(grid->width() > 0);
        QCOMPARE(grid->columnCount(), menuColumnCount(grid->width()));
        const QRect first = grid->tiles().at(0)->geometry();
        const QRect second = grid->tiles().at(1)->geometry();
        // QRect::right() is left + width - 1, hence the further - 1. A tile from 0 with width 100
        // has right() 99; the next one at 110 gives 110 - 99 - 1 = 10.
        QCOMPARE(second.left() - first.right() - 1, 10);
        // Width to height is 1.35, for example 135 by 100. The tolerance allows for sizes rounded
        // to whole pixels.
        QVERIFY(qAbs(double(first.width()) / first.height() - 1.35) < 0.02);
    }

    void titleHeadingsAndCardsStartOnOneLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("bottom bar") << 500;
        QTest::newRow("sidebar") << 1200;
    }
    void titleHeadingsAndCardsStartOnOneLine()
    {
        QFETCH(int, width);
        ShellFixture f;
        f.start(QStringLiteral("/more"), width);
        MoreMenuScreen *menu = menuOf(f);
        QTRY_VERIFY(menu->userCard());
        // The card has only just appeared; pending layout events must run before positions are
        // read.
        QCoreApplication::processEvents();
        // The widgets have different parents, so their own x() values cannot be compared; mapping
        // to the window gives a common origin.
        const auto left = [&f](const QWidget *widget) { return widget->mapTo(&f.window, QPoint(0, 0)).x(); };
        const int title = left(menu->findChild<QLabel *>(QStringLiteral("pageTitle")));
        QCOMPARE(left(menu->userCard()), title);
        for (MenuGrid *grid : menu->grids())
            QCOMPARE(left(grid->tiles().constFirst()), title);
        const QList<SectionHeader *> headings = menu->findChildren<SectionHeader *>();
        // Keeps the loop below from passing for want of headings: there must be one for each grid.
        QCOMPARE(headings.size(), menu->grids().size());
        for (SectionHeader *heading : headings)
            QCOMPARE(left(heading->findChild<QLabel *>()), title);
    }
};

KELZA_TEST_MAIN(TestMoreMenuScreen)
#include "tst_more_menu_screen.moc"
