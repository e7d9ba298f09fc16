/*
 * Hands MatchRankingTab overviews built by hand and reads back the widgets it shows: the empty
 * state, the highlight cards and the table. Each test builds and shows its own tab, so nothing
 * passes from one to the next but the screen setup done once at the start. The tab gets a null
 * picture loader except in the picture test, which lends it the loader of a local PictureServer.
 * Checks wait with the QTRY macros where a widget is replaced or a picture arrives later.
 */
#include "features/matches/presentation/match_detail/match_ranking_tab.h"
#include "platform/ui/data_table.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/picture_server.h"
#include "shared/widgets/surface_card.h"
#include "support/leaderboard_queries.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QPointer>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

// The four counts go in as goals, passes, yellow cards and red cards, the same order as the last
// four columns of the table.
MatchPlayerRank rankRow(const QString &name, qint64 buts, qint64 passes, qint64 cj, qint64 cr)
{
    return rankLine<MatchPlayerRank>(name, buts, passes, cj, cr);
}

MatchOverview overviewOf(const QList<MatchPlayerRank> &rankings)
{
    MatchOverview overview;
    overview.rankings = rankings;
    return overview;
}

} // namespace

class TestMatchRankingTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void noRankingShowsTheEmptyStateOnly()
    {
        MatchRankingTab tab(nullptr, overviewOf({}));
        tab.resize(800, 600);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        QVERIFY(showsNoLeaderboard(tab));

        // The same tab has to leave the empty state when a first ranking arrives, so this goes
        // through setOverview and not through a new tab.
        tab.setOverview(overviewOf({rankRow(u"Koné Issa"_qs, 1, 0, 0, 0)}));
        QTRY_COMPARE(shown<ui::DataTable>(tab).size(), 1);
    }

    // An overview whose rankings stayed (a new event, a photo) keeps the table; other rankings
    // build it again.
    void onlyNewRankingsBuildTheTableAgain()
    {
        const QList<MatchPlayerRank> rankings{rankRow(u"Koné Issa"_qs, 1, 0, 0, 0)};
        MatchRankingTab tab(nullptr, overviewOf(rankings));
        tab.resize(800, 600);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        // value(0) gives null on an empty list, so a missing table fails the next check and does
        // not crash the test.
        const QPointer<ui::DataTable> table = shown<ui::DataTable>(tab).value(0);
        QVERIFY(table);

        // The rankings are equal but the overview is not, because of the added event. Comparing
        // whole overviews would rebuild the table here.
        MatchOverview sameRankings = overviewOf(rankings);
        sameRankings.events.append(GameEvent{.id = 40, .jeu = u"Corners"_qs});
        tab.setOverview(sameRankings);
        QCOMPARE(shown<ui::DataTable>(tab).value(0), table.data());

        tab.setOverview(overviewOf({rankRow(u"Koné Issa"_qs, 2, 0, 0, 0)}));
        // The QPointer turns null only once the old table is destroyed. The wait runs the event
        // loop, which a deferred deletion needs, and the next line then finds one table and not
        // two.
        QTRY_VERIFY(table.isNull());
        QTRY_COMPARE(shown<ui::DataTable>(tab).size(), 1);
    }

    void highlights_data()
    {
        QTest::addColumn<QList<MatchPlayerRank>>("rankings");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("player");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("avatar");

        // Goals are 2, 2, 0, so Koné Issa wins as the first listed; passes are 0, 1, 1, so Bamba
        // Awa does. Nobody has a red card, and a best count of zero shows a dash with no value and
        // no avatar.
        const QList<MatchPlayerRank> tie{rankRow(u"Koné Issa"_qs, 2, 0, 1, 0), rankRow(u"Bamba Awa"_qs, 2, 1, 1, 0),
                                         rankRow(u"Yao Jean"_qs, 0, 1, 0, 0)};
        QTest::newRow("tie: the first listed scorer")
            << tie << u"Meilleur buteur"_qs << u"Koné Issa"_qs << u"2 buts"_qs << true;
        QTest::newRow("tie: the first listed passer")
            << tie << u"Meilleur passeur"_qs << u"Bamba Awa"_qs << u"1 passes décisives"_qs << true;
        QTest::newRow("tie: the first listed booked")
            << tie << u"Carton jaune"_qs << u"Koné Issa"_qs << u"1 cartons jaunes"_qs << true;
        QTest::newRow("no red card") << tie << u"Carton rouge"_qs << u"—"_qs << QString() << false;
        // The best row comes second here, so a card that simply took the first row would show Yao
        // Jean. The single goal expects "1 buts", since the label has no singular.
        const QList<MatchPlayerRank> late{rankRow(u"Yao Jean"_qs, 0, 0, 0, 0), rankRow(u"Bamba Awa"_qs, 1, 0, 0, 2)};
        QTest::newRow("one goal stays plural")
            << late << u"Meilleur buteur"_qs << u"Bamba Awa"_qs << u"1 buts"_qs << true;
        QTest::newRow("the highest comes later")
            << late << u"Carton rouge"_qs << u"Bamba Awa"_qs << u"2 cartons rouges"_qs << true;
        QTest::newRow("nobody passed") << late << u"Meilleur passeur"_qs << u"—"_qs << QString() << false;
    }

    void highlights()
    {
        QFETCH(QList<MatchPlayerRank>, rankings);
        QFETCH(QString, title);
        MatchRankingTab tab(nullptr, overviewOf(rankings));
        tab.resize(1000, 900);
        tab.show();
        const ShownHighlight card = shownHighlight(tab, title);
        QFETCH(QString, player);
        QCOMPARE(card.player, player);
        QFETCH(QString, value);
        QCOMPARE(card.value, value);
        QFETCH(bool, avatar);
        QCOMPARE(card.avatar, avatar);
    }

    // The best player's picture on a highlight card comes through the picture loader.
    void theBestPlayersPictureLoads()
    {
        // Declared before the tab, so it is destroyed after it and the loader lent to the tab
        // stays valid throughout.
        PictureServer server;
        MatchPlayerRank best = rankRow(u"Bamba Awa"_qs, 5, 2, 1, 0);
        best.avatar = server.pictureUrl();
        MatchRankingTab tab(&server.loader(), overviewOf({best}));
        tab.resize(1000, 900);
        tab.show();
        const QList<SurfaceCard *> cards = shown<SurfaceCard>(tab, u"Meilleur buteur"_qs);
        QCOMPARE(cards.size(), 1);
        const QList<AppAvatar *> avatars = shown<AppAvatar>(*cards.first());
        QCOMPARE(avatars.size(), 1);
        // The avatar exists at once but its picture is fetched from the server, hence the wait.
        QTRY_VERIFY(avatars.first()->showsPicture());
    }

    void tableKeepsTheServersOrder()
    {
        // Yao Jean has no goal and Koné Issa has two, yet Yao Jean keeps rank 1: ranks number the
        // rows as received, and nothing is sorted by goals.
        MatchRankingTab tab(nullptr,
                            overviewOf({rankRow(u"Yao Jean"_qs, 0, 3, 0, 1), rankRow(u"Koné Issa"_qs, 2, 0, 1, 0)}));
        tab.resize(600, 900);
        tab.show();
        const QList<ui::DataTable *> tables = shown<ui::DataTable>(tab);
        QCOMPARE(tables.size(), 1);
        const ui::DataTable &table = *tables.first();
        QCOMPARE(table.model()->rowCount(), 2);
        QCOMPARE(tableHeaders(table),
                 (QStringList{u"#"_qs, u"Joueur"_qs, u"Équipe"_qs, u"Buts"_qs, u"Passes"_qs, u"CJ"_qs, u"CR"_qs}));
        QCOMPARE(tableRow(table, 0),
                 (QStringList{u"1"_qs, u"Yao Jean"_qs, u"FC Plateau"_qs, u"0"_qs, u"3"_qs, u"0"_qs, u"1"_qs}));
        QCOMPARE(tableRow(table, 1),
                 (QStringList{u"2"_qs, u"Koné Issa"_qs, u"AS Lagune"_qs, u"2"_qs, u"0"_qs, u"1"_qs, u"0"_qs}));
    }
};

KELZA_TEST_MAIN(TestMatchRankingTab)
#include "tst_match_ranking_tab.moc"
