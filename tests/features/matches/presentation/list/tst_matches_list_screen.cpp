#include "features/matches/matches_routes.h"
#include "features/matches/presentation/list/matches_list_screen.h"
#include "features/matches/presentation/match_records.h"
#include "features/matches/presentation/widgets/match_scoreboard_card.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/record_list.h"
#include "platform/ui/text_field.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QComboBox>
#include <QLineEdit>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kList = QStringLiteral("/api/matches");
using Query = QMap<QString, QString>;

const Query kFirstPage{{"per_page", "100"}};

struct Owned
{
    qint64 id;
    QString nom;
    qint64 owner;
};

// The list over a server answering `page` to every list request, with these teams and
// competitions cached.
struct ListFixture : ScreenFixture
{
    explicit ListFixture(const Account &account, const QByteArray &page = dataPage({}), const QList<Owned> &teams = {},
                         const QList<Owned> &competitions = {})
    {
        server.setRoute("GET", kList, ScriptedResponse::json(200, page));
        for (const Owned &team : teams)
            cacheEntity(QStringLiteral("team"), ownedJson(team.id, team.nom, team.owner));
        for (const Owned &competition : competitions)
            cacheEntity(QStringLiteral("competition"), ownedJson(competition.id, competition.nom, competition.owner));
        signIn(account);
        start(matchesRoutes(), QStringLiteral("/matches"));
        screen = this->page<MatchesListScreen>();
    }

    int listRequests() const { return int(server.requestsTo(kList).size()); }
    Query lastQuery() const { return server.requestsTo(kList).last().queryMap(); }
    // The queries of the last `count` requests: requests made one right after the other may
    // reach the server in any order.
    QList<Query> lastQueries(qsizetype count) const
    {
        QList<Query> queries;
        for (const RecordedRequest &request : server.requestsTo(kList).last(count))
            queries.append(request.queryMap());
        return queries;
    }

    MatchesListScreen *screen = nullptr;
};

QList<qint64> idsOf(const QList<MatchGame> &matches)
{
    QList<qint64> ids;
    for (const MatchGame &match : matches)
        ids.append(match.id);
    return ids;
}

} // namespace

class TestMatchesListScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // Live first, then to come, then the others mixed, each group latest first and without a
    // date last: a sorted copy, the server's list left in its order.
    void listsInGroupsByDate()
    {
        const QByteArray page =
            dataPage(matchJson(1, 3, "2025-03-01") + "," + matchJson(2, 0, "2025-05-01") + "," +
                     matchJson(3, 2, "2025-04-01") + "," + matchJson(4, 1, {}) + "," + matchJson(5, 1, "2025-01-01") +
                     "," + matchJson(6, 0, {}) + "," + matchJson(7, 0, "2025-06-01"));
        ListFixture f(member, page);
        QVERIFY(f.screen);
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Data);
        QCOMPARE(idsOf(f.screen->list()->filteredRecords()), (QList<qint64>{5, 4, 7, 2, 6, 3, 1}));
        QCOMPARE(idsOf(f.screen->list()->records()), (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(f.lastQuery(), kFirstPage);

        // A card opens its match.
        MatchScoreboardCard *card = nullptr;
        QTRY_VERIFY((card = f.screen->findChild<MatchScoreboardCard *>()));
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
        QTRY_VERIFY(f.router->location().startsWith(QStringLiteral("/matches/")));
    }

    void buttonsByRights_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<qint64>("teamOwner");
        QTest::addColumn<bool>("schedules");
        QTest::addColumn<bool>("proposes");
        QTest::addColumn<bool>("mine");
        QTest::newRow("visitor") << qint64(0) << qint64(1) << false << qint64(7) << false << false << false;
        QTest::newRow("member") << qint64(7) << qint64(1) << false << qint64(9) << false << false << true;
        QTest::newRow("manager") << qint64(7) << qint64(3) << false << qint64(9) << true << false << true;
        QTest::newRow("administrator without team")
            << qint64(7) << qint64(1) << true << qint64(9) << true << false << true;
        QTest::newRow("team owner below manager")
            << qint64(7) << qint64(2) << false << qint64(7) << true << true << true;
        QTest::newRow("statut 2 without team")
            << qint64(7) << qint64(2) << false << qint64(9) << false << false << true;
    }

    // "Programmer" for a manager, an administrator or a team owner; "Proposer un match amical"
    // for a team owner; "Mes matchs" for a signed-in user.
    void buttonsByRights()
    {
        QFETCH(qint64, id);
        QFETCH(qint64, statut);
        QFETCH(bool, administrator);
        QFETCH(qint64, teamOwner);
        QFETCH(bool, schedules);
        QFETCH(bool, proposes);
        QFETCH(bool, mine);
        ListFixture f(Account{id, statut, administrator}, dataPage({}), {{3, QStringLiteral("AS Lagune"), teamOwner}});
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Empty);
        QTRY_COMPARE(f.screen->proposeButton()->isVisible(), proposes);
        QCOMPARE(f.screen->scheduleButton()->isVisible(), schedules);
        QCOMPARE(f.screen->mineChip()->isVisible(), mine);
    }

    // The two buttons open the forms.
    void buttonsOpenTheForms()
    {
        ListFixture f(Account{7, 2, false}, dataPage({}), {{3, QStringLiteral("AS Lagune"), 7}});
        QTRY_VERIFY(f.screen->proposeButton()->isVisible());
        QTest::mouseClick(f.screen->proposeButton(), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/matches/friendly"));
        QVERIFY(Navigation(f.container).pop());
        QTRY_VERIFY(f.page<MatchesListScreen>());
        QTest::mouseClick(f.page<MatchesListScreen>()->scheduleButton(), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/matches/create"));
    }

    // Typing alone asks nothing; the search goes out when submitted, trimmed; blanks send no
    // "nom"; the clear button shows only once a search is applied, and takes it away.
    void searchIsAppliedOnSubmit()
    {
        ListFixture f(member);
        QTRY_COMPARE(f.listRequests(), 1);
        QVERIFY(!f.screen->clearSearchButton()->isVisible());

        QTest::keyClicks(f.screen->searchField()->lineEdit(), QStringLiteral("  Lions "));
        QTest::qWait(20);
        QCOMPARE(f.listRequests(), 1);
        QCOMPARE(f.screen->query(), MatchQuery());

        QTest::keyClick(f.screen->searchField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(f.listRequests(), 2);
        QCOMPARE(f.lastQuery(), (Query{{"nom", "Lions"}, {"per_page", "100"}}));
        QVERIFY(f.screen->clearSearchButton()->isVisible());

        QTest::mouseClick(f.screen->clearSearchButton(), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 3);
        QCOMPARE(f.lastQuery(), kFirstPage);
        QCOMPARE(f.screen->searchField()->text(), QString());

        QTest::keyClicks(f.screen->searchField()->lineEdit(), QStringLiteral("   "));
        QTest::keyClick(f.screen->searchField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(f.screen->query().nom, QString());
        QVERIFY(!f.screen->clearSearchButton()->isVisible());
        QTRY_VERIFY(f.listRequests() >= 3);
        QCOMPARE(f.lastQuery(), kFirstPage);
    }

    // Each filter goes out as its parameter; the first entry of a selector takes it away again.
    void filtersAreSent()
    {
        ListFixture f(member, dataPage({}), {},
                      {{4, QStringLiteral("Coupe des Communes"), 9}, {6, QStringLiteral("Ligue Lagune"), 9}});
        QTRY_COMPARE(f.listRequests(), 1);
        QTRY_COMPARE(f.screen->competitionChoice()->count(), 3);
        QCOMPARE(f.screen->competitionChoice()->comboBox()->itemText(0), QStringLiteral("Toutes les compétitions"));
        QCOMPARE(f.screen->categoryChoice()->count(), 8);
        QCOMPARE(f.screen->categoryChoice()->comboBox()->itemText(0), QStringLiteral("Toutes les catégories"));
        QCOMPARE(f.screen->genderChoice()->comboBox()->itemText(2), QStringLiteral("Féminin"));

        const int competitionIndex =
            f.screen->competitionChoice()->comboBox()->findText(QStringLiteral("Ligue Lagune"));
        f.screen->competitionChoice()->setCurrentIndex(competitionIndex);
        QTRY_COMPARE(f.listRequests(), 2);
        QCOMPARE(f.lastQuery(), (Query{{"competition_id", "6"}, {"per_page", "100"}}));
        f.screen->categoryChoice()->setCurrentIndex(3);
        QTRY_COMPARE(f.listRequests(), 3);
        f.screen->genderChoice()->setCurrentIndex(2);
        QTRY_COMPARE(f.listRequests(), 4);
        QCOMPARE(f.lastQuery(),
                 (Query{{"competition_id", "6"}, {"categorie", "Cadet"}, {"genre", "Féminin"}, {"per_page", "100"}}));

        const QList<ui::Chip *> chips = f.screen->statusChips()->chips();
        QCOMPARE(chips.size(), 5);
        QCOMPARE(chips.at(2)->text(), QStringLiteral("Futurs"));
        QTest::mouseClick(chips.at(2), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 5);
        QCOMPARE(f.lastQuery().value("status"), QStringLiteral("0"));
        QCOMPARE(f.screen->statusChips()->selectedIndex(), 2);

        f.screen->competitionChoice()->setCurrentIndex(0);
        f.screen->categoryChoice()->setCurrentIndex(0);
        f.screen->genderChoice()->setCurrentIndex(0);
        QTest::mouseClick(chips.at(0), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 9);
        QVERIFY(f.lastQueries(4).contains(kFirstPage));
        QCOMPARE(f.screen->query(), MatchQuery());
    }

    // Where the row has room, every selector shows its text whole, before any choice and after.
    void selectorsShowTheirTextWhole()
    {
        ListFixture f(member, dataPage({}), {}, {{4, QStringLiteral("Coupe des Communes"), 9}});
        f.window.resize(1300, 800);
        QTRY_COMPARE(f.screen->competitionChoice()->count(), 2);
        for (ui::DropDown *choice : {static_cast<ui::DropDown *>(f.screen->competitionChoice()),
                                     static_cast<ui::DropDown *>(f.screen->categoryChoice()),
                                     static_cast<ui::DropDown *>(f.screen->genderChoice())}) {
            QComboBox *combo = choice->comboBox();
            for (const int index : {0, combo->count() - 1}) {
                combo->setCurrentIndex(index);
                QVERIFY2(combo->fontMetrics().horizontalAdvance(combo->currentText()) <= combo->width(),
                         qPrintable(combo->currentText()));
            }
        }
    }

    // Turning "Mes matchs" on and off again asks the server again for the first combination:
    // its entry went once nothing watched it.
    void aCombinationIsLoadedAgainOnReturn()
    {
        ListFixture f(member);
        QTRY_COMPARE(f.listRequests(), 1);
        QTest::mouseClick(f.screen->mineChip(), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 2);
        QCOMPARE(f.lastQuery(), (Query{{"mine", "1"}, {"per_page", "100"}}));
        QTest::mouseClick(f.screen->mineChip(), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 3);
        QCOMPARE(f.lastQuery(), kFirstPage);
    }

    // A failed request shows the error panel and its retry asks again; the filters stay usable.
    void failureShowsTheErrorPanel()
    {
        ListFixture f(member);
        f.server.setRoute("GET", kList, ScriptedResponse::json(500, R"({"message":"Serveur indisponible"})"));
        f.screen->list()->refresh();
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Error);
        QVERIFY(f.screen->mineChip()->isEnabled());
        f.server.setRoute("GET", kList, ScriptedResponse::json(200, dataPage(matchJson(1, 0, "2025-01-01"))));
        QAbstractButton *retry = buttonReading(*f.screen, QStringLiteral("Réessayer"));
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Data);
    }
};

KELZA_TEST_MAIN(TestMatchesListScreen)
#include "tst_matches_list_screen.moc"
