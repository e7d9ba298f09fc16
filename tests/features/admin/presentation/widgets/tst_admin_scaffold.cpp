#include "features/admin/admin_routes.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"
#include "features/admin/presentation/widgets/admin_width.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

QList<ScreenRoute> routes()
{
    return adminRoutes() + labelRoutes({QStringLiteral("/home")});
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
