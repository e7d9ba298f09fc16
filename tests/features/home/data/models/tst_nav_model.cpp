#include "features/home/data/models/nav_model.h"
#include "support/test_main.h"

#include <QSet>
#include <QTest>

using namespace kelza;

class TestNavModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bottomItems()
    {
        QStringList labels, paths;
        for (const NavItem &entry : bottomNavItems()) {
            labels << entry.label;
            paths << entry.path;
            QVERIFY(!entry.badge);
        }
        QCOMPARE(labels, QStringList({"Accueil", "Matchs", "Compét.", "Équipes", "Plus"}));
        QCOMPARE(paths, QStringList({"/", "/matches", "/competitions", "/teams", "/more"}));
    }

    void groups_data()
    {
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("entries");
        const QStringList common{"", "Matchs", "Compétitions", "Équipes", "Communauté", "Mon compte"};
        QTest::newRow("user") << false << common << 19;
        QTest::newRow("administrator") << true << (common + QStringList{"Administration"}) << 25;
    }

    void groups()
    {
        QFETCH(bool, isAdmin);
        QFETCH(QStringList, titles);
        QFETCH(int, entries);
        const QList<NavGroup> groups = buildNavGroups(isAdmin);
        QStringList actualTitles;
        QSet<QString> paths;
        int count = 0;
        for (const NavGroup &group : groups) {
            actualTitles << group.title.value_or(QString());
            for (const NavItem &entry : group.items) {
                paths.insert(entry.path);
                ++count;
                QCOMPARE(entry.badge, entry.path == "/notifications");
            }
        }
        QVERIFY(!groups.first().title.has_value());
        QCOMPARE(actualTitles, titles);
        QCOMPARE(count, entries);
        QCOMPARE(paths.size(), entries); // no path twice
        QVERIFY(!paths.contains("/more"));
    }

    void activeItem_data()
    {
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("path"); // of the active entry; empty: none
        QTest::addColumn<QString>("label");
        QTest::newRow("home") << false << "/"
                              << "/"
                              << "Accueil";
        // A post and the composer belong to the feed; "/" only matches itself.
        QTest::newRow("news post") << false << "/news/4"
                                   << "/"
                                   << "Accueil";
        QTest::newRow("news composer") << false << "/news/compose"
                                       << "/"
                                       << "Accueil";
        QTest::newRow("segment boundary of the news") << false << "/newsx"
                                                      << ""
                                                      << "";
        QTest::newRow("team members") << false << "/teams/12/members"
                                      << "/teams"
                                      << "Équipes";
        QTest::newRow("own team") << false << "/my-team"
                                  << "/my-team"
                                  << "Mon équipe";
        QTest::newRow("segment boundary") << false << "/teamsx"
                                          << ""
                                          << "";
        QTest::newRow("more") << false << "/more"
                              << ""
                              << "";
        QTest::newRow("sign-in page") << false << "/login"
                                      << ""
                                      << "";
        QTest::newRow("empty") << false << ""
                               << ""
                               << "";
        QTest::newRow("admin teams") << true << "/admin/teams"
                                     << "/admin/teams"
                                     << "Équipes";
        // A record's status page belongs to the section its tab shows.
        QTest::newRow("admin manage, team") << true << "/admin/manage/equipes/3"
                                            << "/admin/teams"
                                            << "Équipes";
        QTest::newRow("admin manage, user") << true << "/admin/manage/utilisateurs/7"
                                            << "/admin/users"
                                            << "Utilisateurs";
        QTest::newRow("admin manage, competition") << true << "/admin/manage/competitions/2"
                                                   << "/admin/competitions"
                                                   << "Compétitions";
        QTest::newRow("admin manage, field") << true << "/admin/manage/terrains/5"
                                             << "/admin/fields"
                                             << "Terrains";
        QTest::newRow("admin manage, unknown table") << true << "/admin/manage/equipesx/3"
                                                     << "/admin"
                                                     << "Tableau de bord";
        QTest::newRow("admin plan form") << true << "/admin/plans/4/edit"
                                         << "/admin/plans"
                                         << "Plans d'abonnement";
        QTest::newRow("admin, no administrator") << false << "/admin/teams"
                                                 << ""
                                                 << "";
        QTest::newRow("groups directory") << false << "/messaging/directory"
                                          << "/messaging/directory"
                                          << "Groupes";
        QTest::newRow("group chat") << false << "/messaging/groups/3"
                                    << "/messaging"
                                    << "Messagerie";
        QTest::newRow("group creation") << false << "/messaging/groups/create"
                                        << "/messaging"
                                        << "Messagerie";
        // A group's own page, opened from the directory, stays with it.
        QTest::newRow("group page") << false << "/messaging/groups/3/details"
                                    << "/messaging/directory"
                                    << "Groupes";
        QTest::newRow("group form") << false << "/messaging/groups/3/edit"
                                    << "/messaging/directory"
                                    << "Groupes";
        QTest::newRow("private chat") << false << "/messaging/private/9"
                                      << "/messaging"
                                      << "Messagerie";
        QTest::newRow("user career") << false << "/users/7/career"
                                     << "/users"
                                     << "Joueurs & membres";
        QTest::newRow("own career") << false << "/career"
                                    << "/career"
                                    << "Mon parcours";
        QTest::newRow("password") << false << "/settings/password"
                                  << "/settings"
                                  << "Paramètres";
        QTest::newRow("live console") << false << "/matches/5/live"
                                      << "/matches"
                                      << "Matchs";
    }

    void activeItem()
    {
        QFETCH(bool, isAdmin);
        QFETCH(QString, location);
        QFETCH(QString, path);
        QFETCH(QString, label);
        const std::optional<NavItem> active = activeNavItem(buildNavGroups(isAdmin), location);
        QCOMPARE(active.has_value(), !path.isEmpty());
        if (!active)
            return;
        QCOMPARE(active->path, path);
        QCOMPARE(active->label, label);
    }

    // A page that two sections open stays under the one it was opened from.
    void activeItemOpenedFrom_data()
    {
        QTest::addColumn<QString>("shown"); // the path of the entry active before; empty: none
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("path"); // of the active entry
        QTest::newRow("group chat from a group") << "/messaging/directory"
                                                 << "/messaging/groups/3"
                                                 << "/messaging/directory";
        QTest::newRow("group creation from the directory") << "/messaging/directory"
                                                           << "/messaging/groups/create"
                                                           << "/messaging/directory";
        QTest::newRow("group chat from the conversations") << "/messaging"
                                                           << "/messaging/groups/3"
                                                           << "/messaging";
        QTest::newRow("group chat from elsewhere") << "/notifications"
                                                   << "/messaging/groups/3"
                                                   << "/messaging";
        QTest::newRow("group chat opened first") << ""
                                                 << "/messaging/groups/3"
                                                 << "/messaging";
        QTest::newRow("private chat from the directory") << "/messaging/directory"
                                                         << "/messaging/private/9"
                                                         << "/messaging";
        QTest::newRow("another section from the directory") << "/messaging/directory"
                                                            << "/teams/3"
                                                            << "/teams";
    }

    void activeItemOpenedFrom()
    {
        QFETCH(QString, shown);
        QFETCH(QString, location);
        QFETCH(QString, path);
        const QList<NavGroup> groups = buildNavGroups(false);
        const std::optional<NavItem> before = shown.isEmpty() ? std::nullopt : activeNavItem(groups, shown);
        QCOMPARE(before.has_value(), !shown.isEmpty());
        const std::optional<NavItem> active = activeNavItem(groups, location, before);
        QVERIFY(active);
        QCOMPARE(active->path, path);
    }

    void firstOfEquallyLongPathsWins()
    {
        const NavItem first{"A", "a", "a", "/x"};
        const NavItem second{"B", "b", "b", "/x"};
        QCOMPARE(activeNavItem({{std::nullopt, {first, second}}}, u"/x/1"), first);
    }
};

KELZA_TEST_GUILESS_MAIN(TestNavModel)
#include "tst_nav_model.moc"
