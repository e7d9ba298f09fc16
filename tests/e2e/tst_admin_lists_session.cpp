// The administrator goes through the users and teams tables of the local platform server from
// the sidebar: filters, sorts and pages the users, opens an account and comes back to the same
// page; searches the teams, orders them descending and opens a team's page.

#include "client_session.h"

#include "features/admin/presentation/screens/admin_teams_screen.h"
#include "features/admin/presentation/screens/admin_users_screen.h"
#include "features/admin/presentation/widgets/order_toggle.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/home/presentation/widgets/sidebar_tile.h"
#include "platform/routing/navigation.h"
#include "platform/ui/search_field.h"
#include "router/app_router.h"
#include "shared/paths/admin_paths.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Clicks the first tile with this route and leaves at once; returning the void call is just a
// short way to do both. QFAIL records the failure and returns from this helper, not from the test
// method that called it.
void openFromSidebar(AppShell &shell, const QString &path)
{
    for (SidebarTile *tile : shell.sidebar()->tiles())
        if (tile->item().path == path)
            return tile->click();
    QFAIL(qPrintable(QStringLiteral("no sidebar entry for ") + path));
}

// Finds the visible screen of the given type, or null. Hidden instances are passed over, because a
// list can stay alive while another page covers it.
template<typename Screen>
Screen *shownScreen(ClientSession &session)
{
    for (Screen *screen : session.showRoot().findChildren<Screen *>())
        if (screen->isVisible())
            return screen;
    return nullptr;
}

// The ids of the rows the table shows, in order.
template<typename Row>
QList<qint64> shownIds(const AdminListPage<Row> &list)
{
    // Reads the rows from the table's model, so rows scrolled out of sight count too, and the
    // order is the one the server's sorting is compared with.
    QList<qint64> ids;
    for (const Row &row : list.adminTable()->rowsModel()->rows())
        ids.append(row.id);
    return ids;
}

// The ids of the rows of one page of a server table.
QList<qint64> serverIds(ClientSession &session, const QString &pathAndQuery)
{
    QList<qint64> ids;
    // An answer without "data" reads as an empty array and gives an empty list. Two empty lists
    // compare equal, so the callers check the size where the rows matter.
    for (const QJsonValue &row : session.serverGet(pathAndQuery).value(QStringLiteral("data")).toArray())
        ids.append(row.toObject().value(QStringLiteral("id")).toInteger());
    return ids;
}

// Finds a column by its header text, so the tests do not depend on column positions; -1 when no
// header reads like this.
int columnOf(const ui::DataTable &table, const QString &label)
{
    for (int column = 0; column < table.view()->model()->columnCount(); ++column)
        if (table.view()->model()->headerData(column, Qt::Horizontal).toString() == label)
            return column;
    return -1;
}

// Clicks ten pixels inside the left edge of the section and halfway down: a section starting at
// 240 is clicked at x 250. The position is in viewport coordinates, so the click goes to the
// header's viewport and not to the header itself.
void tapHeader(const ui::DataTable &table, const QString &label)
{
    QHeaderView *header = table.view()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(columnOf(table, label)) + 10, header->height() / 2));
}

} // namespace

// Users and teams share one session, and the teams part starts from the users page that the first
// part returned to.
class TestAdminListsSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void usersThenTeams()
    {
        ClientSession session;
        QVERIFY(session.signIn());
        AppShell *shell = session.shownShell();
        session.showRoot().resize(1300, 800);

        // The users: a category, sorted by age, page 2.
        openFromSidebar(*shell, admin_paths::users());
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), admin_paths::users(), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(shownScreen<AdminUsersScreen>(session), networkTimeout);
        AdminUsersScreen *users = shownScreen<AdminUsersScreen>(session);
        AdminListPage<AdminUserRow> &userList = *users->list();
        // Both sides of a QTRY comparison are evaluated at each try, so the server is asked again
        // until the table agrees with it.
        QTRY_COMPARE_WITH_TIMEOUT(shownIds(userList), serverIds(session, QStringLiteral("/admin/users")),
                                  networkTimeout);
        // The entries are copied into a local first, so that both iterators belong to the same
        // list and stay valid.
        const auto choices = users->categorieFilter()->items();
        const auto senior =
            std::find_if(choices.begin(), choices.end(), [](const auto &entry) { return entry.text == u"Senior"; });
        QVERIFY(senior != choices.end());
        // The distance between the iterators is the position in the filter: an entry found third
        // gives index 2.
        users->categorieFilter()->setCurrentIndex(int(senior - choices.begin()));
        const QString seniors = QStringLiteral("/admin/users?categorie=Senior");
        QTRY_COMPARE_WITH_TIMEOUT(shownIds(userList), serverIds(session, seniors), networkTimeout);
        // One tap on the header is expected to sort ascending, with the category still applied.
        tapHeader(*userList.adminTable(), QStringLiteral("Âge"));
        const QString byAge = seniors + QStringLiteral("&sort=age&order=asc");
        QTRY_COMPARE_WITH_TIMEOUT(shownIds(userList), serverIds(session, byAge), networkTimeout);
        QAbstractButton *second = test::buttonReading(*userList.pageBar(), QStringLiteral("2"));
        QVERIFY(second);
        second->click();
        // Asked once and kept, because the same ids serve again to name the opened account and to
        // check the page after coming back.
        const QList<qint64> pageTwo = serverIds(session, byAge + QStringLiteral("&page=2"));
        QVERIFY(!pageTwo.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(shownIds(userList), pageTwo, networkTimeout);

        // An account opened, and back on the same page.
        const ui::DataTable &userTable = *userList.adminTable();
        // Row 0 may be in the model before its buttons are in the cell, so they are awaited before
        // first() is called on them.
        QTRY_VERIFY_WITH_TIMEOUT(!userTable.actionButtons(0, columnOf(userTable, QStringLiteral("Action"))).isEmpty(),
                                 networkTimeout);
        userTable.actionButtons(0, columnOf(userTable, QStringLiteral("Action"))).first()->click();
        QTRY_COMPARE_WITH_TIMEOUT(session.location(),
                                  admin_paths::manage(QStringLiteral("utilisateurs"), pageTwo.first()), networkTimeout);
        QVERIFY(session.container().read(routerProvider)->back());
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), admin_paths::users(), networkTimeout);
        // The same screen object has to return, which is why userList, a reference into it, can
        // still be used on the next line.
        QCOMPARE(shownScreen<AdminUsersScreen>(session), users);
        // These ids match only if the category, the sorting and the page number all survived the
        // visit to the account.
        QTRY_COMPARE_WITH_TIMEOUT(shownIds(userList), pageTwo, networkTimeout);
        QCOMPARE(users->categorieFilter()->value(), QStringLiteral("Senior"));

        // The teams: a search, descending, a team's own page.
        openFromSidebar(*shell, admin_paths::teams());
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), admin_paths::teams(), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(shownScreen<AdminTeamsScreen>(session), networkTimeout);
        AdminTeamsScreen *teams = shownScreen<AdminTeamsScreen>(session);
        AdminListPage<AdminTeamRow> &teamList = *teams->list();
        QTRY_COMPARE_WITH_TIMEOUT(shownIds(teamList), serverIds(session, QStringLiteral("/admin/teams")),
                                  networkTimeout);
        // Typed key by key, so the list may answer for a partial word first; the wait lasts until
        // the ids are those of the whole word.
        QTest::keyClicks(teams->searchField()->lineEdit(), QStringLiteral("plateau"));
        const QString plateau = QStringLiteral("/admin/teams?search=plateau");
        QTRY_COMPARE_WITH_TIMEOUT(shownIds(teamList), serverIds(session, plateau), networkTimeout);
        test::buttonReading(*teams->orderToggle(), QStringLiteral("Décroissant"))->click();
        const QList<qint64> descending = serverIds(session, plateau + QStringLiteral("&order=desc"));
        // A single row would read the same in both orders, so at least two are needed for the
        // descending check to prove anything.
        QVERIFY(descending.size() > 1);
        QTRY_COMPARE_WITH_TIMEOUT(shownIds(teamList), descending, networkTimeout);
        QTableView *view = teamList.adminTable()->view();
        // visualRect is given in viewport coordinates, so the click is sent to the viewport, at
        // the centre of the third cell of the first row. That row is the first of the descending
        // ids, which gives the expected route.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 2)).center());
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/teams/%1").arg(descending.first()),
                                  networkTimeout);
    }
};

KELZA_TEST_MAIN(TestAdminListsSession)
#include "tst_admin_lists_session.moc"
