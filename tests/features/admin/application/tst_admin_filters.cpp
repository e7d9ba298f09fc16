/*
 * Checks how the three admin list filters are copied with changes. A filter is an immutable-style
 * value: copyWith takes a set of optional changes and returns a new filter, leaving its source as
 * it was. Three rules recur through the tests: a field not mentioned keeps its value, a clear flag
 * beats a value given with it, and the page falls back to 1 unless the change names one. For the
 * users and competitions filters, hasFilters then tells whether anything narrows the list, which
 * sorting and paging do not.
 */
#include "features/admin/application/admin_filters.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;

// Qt Test stores table cells as QVariant, so the filter and change types used as columns are
// declared as metatypes before any slot uses them.
Q_DECLARE_METATYPE(AdminUsersFilter)
Q_DECLARE_METATYPE(AdminUsersFilterChanges)
Q_DECLARE_METATYPE(AdminCompetitionsFilter)
Q_DECLARE_METATYPE(AdminCompetitionsFilterChanges)

class TestAdminFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row holds a starting filter, the changes and the state expected afterwards. The
    // expected columns leave out poste and categorie, which have a test of their own below.
    void usersCopyWith_data()
    {
        QTest::addColumn<AdminUsersFilter>("from");
        QTest::addColumn<AdminUsersFilterChanges>("changes");
        QTest::addColumn<std::optional<QString>>("search");
        QTest::addColumn<std::optional<QString>>("genre");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<bool>("hasFilters");

        const AdminUsersFilter initial;
        const std::optional<QString> none;
        const std::optional<QString> masculin(QStringLiteral("Masculin"));
        // The starting points build on each other: onPage3 has the genre "Masculin" and page 3,
        // and searched has the search "abc" and page 2. Starting away from page 1 is what makes
        // the return to it visible.
        AdminUsersFilter withGenre = initial.copyWith({.genre = masculin});
        AdminUsersFilter onPage3 = withGenre.copyWith({.page = 3});
        AdminUsersFilter searched = initial.copyWith({.search = QStringLiteral("abc"), .page = 2});

        QTest::newRow("initial") << initial << AdminUsersFilterChanges() << none << none << "nom" << true << qint64(1)
                                 << false;
        // Another genre gives another list, so page 3 of the old one means nothing: the page goes
        // from 3 to 1.
        QTest::newRow("a genre, back to page 1")
            << onPage3 << AdminUsersFilterChanges{.genre = QStringLiteral("Féminin")} << none
            << std::optional<QString>("Féminin") << "nom" << true << qint64(1) << true;
        // Moving to a page is itself a change that names the page, so the genre stays and 3 is
        // kept.
        QTest::newRow("a page keeps the rest") << withGenre << AdminUsersFilterChanges{.page = 3} << none << masculin
                                               << "nom" << true << qint64(3) << true;
        // With both a new genre and its clear flag given, neither "Féminin" nor the earlier
        // "Masculin" survives.
        QTest::newRow("clearing wins over a value")
            << onPage3 << AdminUsersFilterChanges{.genre = QStringLiteral("Féminin"), .clearGenre = true} << none
            << none << "nom" << true << qint64(1) << false;
        // Even an empty set of changes is not an exact copy: the search "abc" stays, but page 2
        // becomes 1.
        QTest::newRow("no argument keeps everything but the page")
            << searched << AdminUsersFilterChanges() << std::optional<QString>("abc") << none << "nom" << true
            << qint64(1) << true;
        // QString() is a given value, not an absent one, so it replaces "abc" and the optional
        // stays filled. It equals "" because Qt compares null and empty strings as equal.
        // hasFilters still reports false for it.
        QTest::newRow("an empty search stays, and counts as none")
            << searched << AdminUsersFilterChanges{.search = QString()} << std::optional<QString>("") << none << "nom"
            << true << qint64(1) << false;
        QTest::newRow("clearing the search") << searched << AdminUsersFilterChanges{.clearSearch = true} << none << none
                                             << "nom" << true << qint64(1) << false;
        // Sort key and direction order the rows without hiding any, so hasFilters stays false
        // although both differ from the defaults.
        QTest::newRow("sorting does not count")
            << initial << AdminUsersFilterChanges{.sort = QStringLiteral("age"), .ascending = false} << none << none
            << "age" << false << qint64(1) << false;
    }

    // QFETCH finds a column by the name of the variable it declares, so these names must match
    // those in the data slot.
    void usersCopyWith()
    {
        QFETCH(AdminUsersFilter, from);
        QFETCH(AdminUsersFilterChanges, changes);
        QFETCH(std::optional<QString>, search);
        QFETCH(std::optional<QString>, genre);
        QFETCH(QString, sort);
        QFETCH(bool, ascending);
        QFETCH(qint64, page);
        QFETCH(bool, hasFilters);
        const AdminUsersFilter next = from.copyWith(changes);
        QCOMPARE(next.search, search);
        QCOMPARE(next.genre, genre);
        QCOMPARE(next.sort, sort);
        QCOMPARE(next.ascending, ascending);
        QCOMPARE(next.page, page);
        QCOMPARE(next.hasFilters(), hasFilters);
    }

    // Each row pairs a change that sets one field with the one that clears it, so a clear flag
    // wired to the wrong field would leave the filter active.
    void usersOtherFiltersCountAndClear_data()
    {
        QTest::addColumn<AdminUsersFilterChanges>("set");
        QTest::addColumn<AdminUsersFilterChanges>("clear");
        QTest::newRow("post") << AdminUsersFilterChanges{.poste = QStringLiteral("Gardien")}
                              << AdminUsersFilterChanges{.clearPoste = true};
        QTest::newRow("category") << AdminUsersFilterChanges{.categorie = QStringLiteral("Senior")}
                                  << AdminUsersFilterChanges{.clearCategorie = true};
        QTest::newRow("genre") << AdminUsersFilterChanges{.genre = QStringLiteral("Masculin")}
                               << AdminUsersFilterChanges{.clearGenre = true};
        // Unlike the search, an empty poste counts as a filter: for this field, being present is
        // enough.
        QTest::newRow("an empty post still counts")
            << AdminUsersFilterChanges{.poste = QString()} << AdminUsersFilterChanges{.clearPoste = true};
    }

    void usersOtherFiltersCountAndClear()
    {
        QFETCH(AdminUsersFilterChanges, set);
        QFETCH(AdminUsersFilterChanges, clear);
        // Starts from a default filter, so the field just set is the only thing that can make
        // hasFilters true, and clearing it must make it false again.
        const AdminUsersFilter filtered = AdminUsersFilter().copyWith(set);
        QVERIFY(filtered.hasFilters());
        QVERIFY(!filtered.copyWith(clear).hasFilters());
    }

    // Here the search is a plain string, empty by default, and not an optional. Leaving it out of
    // the changes keeps "Lions", while giving QString() empties it, which is why no clear flag is
    // needed.
    void listCopyWith()
    {
        const AdminListFilter initial;
        QCOMPARE(initial.search, QString());
        QVERIFY(initial.ascending);
        QCOMPARE(initial.page, 1);
        const AdminListFilter searched =
            initial.copyWith({.search = QStringLiteral("Lions"), .ascending = false, .page = 4});
        QCOMPARE(searched.search, QStringLiteral("Lions"));
        QVERIFY(!searched.ascending);
        QCOMPARE(searched.page, 4);
        // Called without changes, it keeps the search and the descending order but takes page 4
        // back to 1.
        const AdminListFilter kept = searched.copyWith();
        QCOMPARE(kept.search, QStringLiteral("Lions"));
        QVERIFY(!kept.ascending);
        QCOMPARE(kept.page, 1);
        QCOMPARE(searched.copyWith({.search = QString()}).search, QString());
    }

    // Same rules as for users, with a numeric status whose code 0 is a real choice: a test for a
    // non-zero status in place of a present one would lose it.
    void competitionsCopyWith_data()
    {
        QTest::addColumn<AdminCompetitionsFilter>("from");
        QTest::addColumn<AdminCompetitionsFilterChanges>("changes");
        QTest::addColumn<std::optional<qint64>>("statut");
        QTest::addColumn<std::optional<QString>>("categorie");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<bool>("hasFilters");

        const AdminCompetitionsFilter initial;
        // Holds status 0 and page 2, so the rows starting from it show both whether the zero
        // survives and whether the page resets.
        const AdminCompetitionsFilter planned = initial.copyWith({.statut = 0, .page = 2});
        const std::optional<QString> none;
        QTest::newRow("initial") << initial << AdminCompetitionsFilterChanges() << std::optional<qint64>() << none
                                 << qint64(1) << false;
        QTest::newRow("status 0 counts") << initial << AdminCompetitionsFilterChanges{.statut = 0}
                                         << std::optional<qint64>(0) << none << qint64(1) << true;
        QTest::newRow("a page keeps the status") << planned << AdminCompetitionsFilterChanges{.page = 3}
                                                 << std::optional<qint64>(0) << none << qint64(3) << true;
        // The flag beats the new status 2 and also removes the earlier 0, leaving the optional
        // empty.
        QTest::newRow("clearing wins") << planned << AdminCompetitionsFilterChanges{.statut = 2, .clearStatut = true}
                                       << std::optional<qint64>() << none << qint64(1) << false;
        // Adding a category keeps status 0 beside it, but page 2 becomes 1.
        QTest::newRow("a category") << planned << AdminCompetitionsFilterChanges{.categorie = QStringLiteral("Cadet")}
                                    << std::optional<qint64>(0) << std::optional<QString>("Cadet") << qint64(1) << true;
        QTest::newRow("a search") << initial << AdminCompetitionsFilterChanges{.search = QStringLiteral("Coupe")}
                                  << std::optional<qint64>() << none << qint64(1) << true;
        QTest::newRow("a genre, cleared") << initial.copyWith({.genre = QStringLiteral("Féminin")})
                                          << AdminCompetitionsFilterChanges{.clearGenre = true}
                                          << std::optional<qint64>() << none << qint64(1) << false;
    }

    // Search and genre are not compared directly; the rows that set or clear them show their
    // effect through hasFilters alone.
    void competitionsCopyWith()
    {
        QFETCH(AdminCompetitionsFilter, from);
        QFETCH(AdminCompetitionsFilterChanges, changes);
        QFETCH(std::optional<qint64>, statut);
        QFETCH(std::optional<QString>, categorie);
        QFETCH(qint64, page);
        QFETCH(bool, hasFilters);
        const AdminCompetitionsFilter next = from.copyWith(changes);
        QCOMPARE(next.statut, statut);
        QCOMPARE(next.categorie, categorie);
        QCOMPARE(next.page, page);
        QCOMPARE(next.hasFilters(), hasFilters);
    }
};

KELZA_TEST_GUILESS_MAIN(TestAdminFilters)
#include "tst_admin_filters.moc"
