#include "features/admin/admin_routes.h"
#include "features/admin/presentation/widgets/admin_list_page.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"
#include "features/admin/presentation/widgets/admin_width.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;
using namespace kelza::test;

namespace {

QList<ScreenRoute> routes()
{
    return adminRoutes() + labelRoutes({QStringLiteral("/home")});
}

// A full page of accounts, as cards taller than any window of the test.
AdminListPage<AdminUserRow> *scaffoldUsersList()
{
    auto *list = new AdminListPage<AdminUserRow>;
    list->setHeading(QStringLiteral("Utilisateurs"), QStringLiteral("Tous les comptes."));
    list->showTable(
        {{.label = QStringLiteral("Nom"),
          .cell = {.kind = ui::CellKind::Text, .text = [](const AdminUserRow &u) { return u.nom.value_or(QString()); }},
          .sortKey = QStringLiteral("nom")}});
    list->showCards(
        [](const AdminUserRow &u) {
            auto *card = new QLabel(u.nom.value_or(QString()));
            card->setMinimumHeight(120);
            return card;
        },
        ui::singleColumn());
    PagedResult<AdminUserRow> page;
    for (int id = 1; id <= 15; ++id) {
        AdminUserRow user;
        user.id = id;
        user.nom = QStringLiteral("Nom %1").arg(id);
        page.data.append(user);
    }
    page.lastPage = 5;
    page.total = 64;
    page.perPage = 15;
    list->setValue(AsyncValue<PagedResult<AdminUserRow>>::data(page));
    return list;
}

} // namespace

class TestAdminScaffold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // The tabs in the order of the sections, with their labels and pages.
    void sectionsInOrder()
    {
        QStringList labels;
        QStringList paths;
        for (const ui::SectionTab &tab : adminSections()) {
            labels << tab.label;
            paths << tab.path;
        }
        QCOMPARE(
            labels,
            (QStringList{"Tableau de bord", "Équipes", "Terrains", "Compétitions", "Utilisateurs", "Abonnements"}));
        QCOMPARE(paths,
                 (QStringList{"/admin", "/admin/teams", "/admin/fields", "/admin/competitions", "/admin/users",
                              "/admin/plans"}));
    }

    void tabs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("location");
        QTest::newRow("another tab, clicked") << int(AdminSection::teams) << Qt::Key_unknown << "/admin/teams";
        QTest::newRow("another tab, Enter") << int(AdminSection::plans) << Qt::Key_Return << "/admin/plans";
        QTest::newRow("another tab, Space") << int(AdminSection::fields) << Qt::Key_Space << "/admin/fields";
        QTest::newRow("the current tab") << int(AdminSection::users) << Qt::Key_unknown << "/admin/users";
    }

    // Another tab replaces the page, so that going back leaves the area; the current one does
    // nothing.
    void tabs()
    {
        QFETCH(int, tab);
        QFETCH(Qt::Key, key);
        QFETCH(QString, location);
        ScreenFixture f;
        f.signIn(administrator);
        f.start(routes(), QStringLiteral("/admin/users"), QStringLiteral("/home"));
        auto *users = f.page<AdminScaffold>();
        QVERIFY(users);
        QCOMPARE(users->section(), AdminSection::users);
        QCOMPARE(users->title(), QStringLiteral("Administration"));
        ui::SectionTabButton *button = users->sectionTabs()->tab(tab);
        if (key == Qt::Key_unknown) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            button->setFocus();
            QTest::keyClick(button, key);
        }
        QCOMPARE(f.router->location(), location);
        auto *shown = f.page<AdminScaffold>();
        QVERIFY(shown);
        QCOMPARE(int(shown->section()), tab);
        QCOMPARE(shown->sectionTabs()->currentIndex(), tab);
        if (tab == int(AdminSection::users))
            QCOMPARE(shown, users);
        QVERIFY(f.router->back());
        QCOMPARE(f.router->location(), QStringLiteral("/home"));
    }

    void listBodyFollowsTheWindow_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("from narrow") << 600 << QList<int>{1300, 600, 1300};
        QTest::newRow("from wide") << 1300 << QList<int>{600, 1300, 999, 1000, 600};
    }

    // Across the breakpoint, both ways: the table takes the height left with its page bar in
    // the window, the cards scroll with the page, and the window keeps the size it is given.
    void listBodyFollowsTheWindow()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, widths);
        ScreenFixture f;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new AdminScaffold(f.container, AdminSection::users);
        layout->addWidget(page);
        AdminListPage<AdminUserRow> *list = scaffoldUsersList();
        page->setListPage(list);
        window.resize(start, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const int width : widths) {
            window.resize(width, 500);
            const bool wide = width >= 1000;
            QTRY_COMPARE(list->isWide(), wide);
            QTRY_COMPARE(page->scrollArea()->isVisible(), !wide);
            QCoreApplication::processEvents();
            QCOMPARE(window.size(), QSize(width, 500));
            if (wide) {
                const QWidget *bar = list->pageBar();
                QVERIFY(bar->isVisible());
                QVERIFY(bar->mapTo(&window, QPoint(0, bar->height())).y() <= window.height());
            }
        }
    }

    void wideByTheWindow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("wide");
        QTest::newRow("999") << 999 << false;
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("1300") << 1300 << true;
    }

    // The window's width decides, not the narrower widget's.
    void wideByTheWindow()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, wide);
        QWidget window;
        window.resize(windowWidth, 600);
        auto *inner = new QWidget(&window);
        inner->setGeometry(0, 0, 400, 300);
        QCOMPARE(isAdminWide(inner), wide);
        QCOMPARE(isAdminWide(&window), wide);
    }
};

KELZA_TEST_MAIN(TestAdminScaffold)
#include "tst_admin_scaffold.moc"
