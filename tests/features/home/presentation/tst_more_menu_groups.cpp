/*
 * Tests the data behind the "more" menu without creating a widget. buildMenuGroups() takes the
 * administrator flag and the unread count and returns titled groups of items, which the helpers
 * reduce to titles and labels for comparison. menuColumnCount() is checked separately, as a plain
 * function from a width to a number of columns.
 */
#include "features/home/presentation/more_menu_groups.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

QStringList titlesOf(const QList<MenuGroup> &groups)
{
    QStringList titles;
    for (const MenuGroup &group : groups)
        titles.append(group.title);
    return titles;
}

QStringList labelsOfInMoreMenuGroups(const MenuGroup &group)
{
    QStringList labels;
    for (const MenuItem &item : group.items)
        labels.append(item.label);
    return labels;
}

} // namespace

class TestMoreMenuGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memberSeesEverythingButTheBar()
    {
        const QList<MenuGroup> groups = buildMenuGroups(false, 0);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces. The size and order settled here also
        // make the indexes 0 to 4 below valid.
        QCOMPARE(titlesOf(groups), (QStringList{"Matchs", "Compétitions", "Équipes", "Communauté", "Mon compte"}));
        QCOMPARE(labelsOfInMoreMenuGroups(groups[0]), (QStringList{"Calendrier", "Classements", "Propositions"}));
        QCOMPARE(labelsOfInMoreMenuGroups(groups[1]), QStringList{"Terrains"});
        QCOMPARE(labelsOfInMoreMenuGroups(groups[2]), (QStringList{"Mon équipe", "Activités", "Abonnements"}));
        QCOMPARE(labelsOfInMoreMenuGroups(groups[3]),
                 (QStringList{"Joueurs & membres", "Messagerie", "Groupes", "Notifications"}));
        QCOMPARE(labelsOfInMoreMenuGroups(groups[4]),
                 (QStringList{"Mon profil", "Mon parcours", "Carte de membre", "Paramètres"}));
        QCOMPARE(groups[0].items[0].icon, QStringLiteral("calendar_month_outlined"));
        QCOMPARE(groups[0].items[0].path, QStringLiteral("/calendar"));
    }

    void administratorGetsTheWholeAdministrationGroup()
    {
        const QList<MenuGroup> groups = buildMenuGroups(true, 0);
        // The five groups of a member plus "Administration", which comes last.
        QCOMPARE(groups.size(), 6);
        QCOMPARE(groups.last().title, QStringLiteral("Administration"));
        QCOMPARE(labelsOfInMoreMenuGroups(groups.last()),
                 (QStringList{"Tableau de bord", "Utilisateurs", "Équipes", "Compétitions", "Terrains",
                              "Plans d'abonnement"}));
    }

    void unreadCountGoesToNotificationsOnly_data()
    {
        QTest::addColumn<int>("unread");
        QTest::newRow("none") << 0;
        // The count is passed on as it is: 1200 must come out as 1200, not as a shortened value.
        QTest::newRow("many, not capped") << 1200;
    }
    void unreadCountGoesToNotificationsOnly()
    {
        QFETCH(int, unread);
        for (const MenuGroup &group : buildMenuGroups(true, unread)) {
            // Goes through the administrator's menu, which has the additional group, so a count
            // that leaks to another item fails here. With 0 unread, the expected value is 0
            // throughout.
            for (const MenuItem &item : group.items)
                QCOMPARE(item.badgeCount, item.path == u"/notifications" ? unread : 0);
        }
    }

    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("300") << 300 << 2;
        // Two columns are the minimum, even at a width of 120.
        QTest::newRow("under two columns") << 120 << 2;
        QTest::newRow("700") << 700 << 4;
        QTest::newRow("1019") << 1019 << 5;
        QTest::newRow("1200") << 1200 << 6;
        // Six columns are the maximum: 1200 already reaches them and 2000 adds none.
        QTest::newRow("2000") << 2000 << 6;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(menuColumnCount(width), columns);
    }
};

KELZA_TEST_APPLESS_MAIN(TestMoreMenuGroups)
#include "tst_more_menu_groups.moc"
