/*
 * Builds the players tab from an in-memory overview and checks its highlight cards, its column
 * layout and its table. One list of three players feeds nearly all the cases, so the same figures
 * can put a player at the head of a card and yet leave him second in the table. A server takes
 * part only where a picture has to be loaded. The widgets are looked up among those shown, so each
 * case shows the tab before it queries it.
 */
#include "features/competitions/presentation/detail/competition_players_tab.h"
#include "platform/ui/data_table.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/picture_server.h"
#include "shared/widgets/ranking_highlight_card.h"
#include "shared/widgets/surface_card.h"
#include "support/leaderboard_queries.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QLabel>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

// The numbers are goals, assists, yellow cards and red cards, in that order. All four have the
// same type, so a swapped pair still compiles and only shows as wrong figures in the cards and the
// table.
PlayerRank rank(const QString &name, qint64 buts, qint64 passes, qint64 cj, qint64 cr)
{
    return rankLine<PlayerRank>(name, buts, passes, cj, cr);
}

// Only the players are filled in; the other members of the overview keep their defaults.
CompetitionOverview overviewOf(const QList<PlayerRank> &joueurs)
{
    CompetitionOverview overview;
    overview.joueurs = joueurs;
    return overview;
}

// The scorer with 3 goals first in the server's order, the one with 5 after; nobody has a red
// card.
const QList<PlayerRank> kPlayers{rank(u"Koné Issa"_qs, 3, 0, 1, 0), rank(u"Bamba Awa"_qs, 5, 2, 1, 0),
                                 rank(u"Yao Jean"_qs, 0, 2, 0, 0)};

// The left edges of the highlight cards, in their order.
QList<int> cardLefts(const QWidget &tab)
{
    QList<int> lefts;
    // A title with no card, or with several, gives -1, which the caller rejects. x() is measured
    // from the card's parent, so the edges compare only while the cards share one parent.
    for (const RankingHighlight &highlight : rankingHighlights(u"Meilleur butteur"_qs)) {
        const QList<SurfaceCard *> cards = shown<SurfaceCard>(tab, highlight.title);
        lefts.append(cards.size() == 1 ? cards.first()->x() : -1);
    }
    return lefts;
}

} // namespace

// The class has Q_OBJECT inside a .cpp, so the generated .moc must be included at the end of the
// file. Each slot with a twin named "_data" runs once per row of that twin.
class TestCompetitionPlayersTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void noPlayerShowsTheEmptyStateOnly()
    {
        CompetitionPlayersTab tab(nullptr, overviewOf({}));
        tab.resize(800, 600);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        QVERIFY(showsNoLeaderboard(tab));
    }

    void highlights_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("player");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("avatar");

        // Bamba's 5 goals beat Koné's 3, although Koné is listed first.
        QTest::newRow("the leader is not first in the server's order")
            << u"Meilleur butteur"_qs << u"Bamba Awa"_qs << u"5 buts"_qs << true;
        // Bamba and Yao both have 2 assists; Bamba comes earlier in the list.
        QTest::newRow("a tie: the first listed")
            << u"Meilleur passeur"_qs << u"Bamba Awa"_qs << u"2 passes décisives"_qs << true;
        QTest::newRow("one card stays plural")
            << u"Carton jaune"_qs << u"Koné Issa"_qs << u"1 cartons jaunes"_qs << true;
        // All the red card counts are 0, and a 0 does not make a leader: a dash, no value and no
        // avatar are expected.
        QTest::newRow("nobody reached it") << u"Carton rouge"_qs << u"—"_qs << QString() << false;
    }

    void highlights()
    {
        CompetitionPlayersTab tab(nullptr, overviewOf(kPlayers));
        tab.resize(1000, 900);
        tab.show();
        QFETCH(QString, title);
        const ShownHighlight card = shownHighlight(tab, title);
        QFETCH(QString, player);
        QCOMPARE(card.player, player);
        QFETCH(QString, value);
        QCOMPARE(card.value, value);
        QFETCH(bool, avatar);
        QCOMPARE(card.avatar, avatar);
    }

    void cardsPerRow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // 900 and 560 are the smallest widths for four and two columns, so each is paired with the
        // width one pixel below it.
        QTest::newRow("wide") << 900 << 4;
        QTest::newRow("just below wide") << 899 << 2;
        QTest::newRow("medium") << 560 << 2;
        QTest::newRow("narrow") << 559 << 1;
    }

    void cardsPerRow()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        // The rule is checked alone first, then the real layout at the same width, so a failure
        // tells which of the two is off.
        QCOMPARE(CompetitionPlayersTab::highlightColumns(width), columns);

        CompetitionPlayersTab tab(nullptr, overviewOf(kPlayers));
        tab.resize(width, 900);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        // Cards side by side in a row start further right; a new row starts at the left again.
        const QList<int> lefts = cardLefts(tab);
        QCOMPARE(lefts.size(), 4);
        for (int index = 0; index < lefts.size(); ++index) {
            // Without this check, four missing cards would all read -1 and pass as one aligned
            // column.
            QVERIFY(lefts.at(index) >= 0);
            // With two columns, cards 0 and 2 share the left edge and 1 and 3 lie further right.
            // With one column the remainder is always 0, so all four must align.
            if (index % columns == 0)
                QCOMPARE(lefts.at(index), lefts.first());
            else
                QVERIFY(lefts.at(index) > lefts.at(index - 1));
        }
    }

    // The best player's picture on a highlight card comes through the picture loader.
    void theBestPlayersPictureLoads()
    {
        // Declared before the tab, so it is destroyed after it and its loader outlives the tab
        // that uses it.
        PictureServer server;
        PlayerRank best = rank(u"Bamba Awa"_qs, 5, 2, 1, 0);
        best.avatar = server.pictureUrl();
        CompetitionPlayersTab tab(&server.loader(), overviewOf({best}));
        tab.resize(1000, 900);
        tab.show();
        const QList<SurfaceCard *> cards = shown<SurfaceCard>(tab, u"Meilleur butteur"_qs);
        QCOMPARE(cards.size(), 1);
        const QList<AppAvatar *> avatars = shown<AppAvatar>(*cards.first());
        QCOMPARE(avatars.size(), 1);
        // The picture arrives asynchronously, so the avatar is polled.
        QTRY_VERIFY(avatars.first()->showsPicture());
    }

    void tableKeepsTheServersOrder()
    {
        CompetitionPlayersTab tab(nullptr, overviewOf(kPlayers));
        tab.resize(600, 900);
        tab.show();
        const QList<ui::DataTable *> tables = shown<ui::DataTable>(tab);
        QCOMPARE(tables.size(), 1);
        const ui::DataTable &table = *tables.first();
        QCOMPARE(tableHeaders(table),
                 (QStringList{u"Position"_qs, u"Joueur"_qs, u"Équipe"_qs, u"Buts marqués"_qs, u"Passes décisives"_qs,
                              u"Cartons jaunes"_qs, u"Cartons rouges"_qs}));
        QCOMPARE(table.model()->rowCount(), 3);
        // Position 1 goes to Koné with 3 goals, ahead of Bamba with 5: the position counts the
        // rows and does not rank the goals.
        QCOMPARE(tableRow(table, 0),
                 (QStringList{u"1"_qs, u"Koné Issa"_qs, u"AS Lagune"_qs, u"3"_qs, u"0"_qs, u"1"_qs, u"0"_qs}));
        QCOMPARE(tableRow(table, 1),
                 (QStringList{u"2"_qs, u"Bamba Awa"_qs, u"FC Plateau"_qs, u"5"_qs, u"2"_qs, u"1"_qs, u"0"_qs}));
        QCOMPARE(tableRow(table, 2),
                 (QStringList{u"3"_qs, u"Yao Jean"_qs, u"FC Plateau"_qs, u"0"_qs, u"2"_qs, u"0"_qs, u"0"_qs}));
    }
};

KELZA_TEST_MAIN(TestCompetitionPlayersTab)
#include "tst_competition_players_tab.moc"
