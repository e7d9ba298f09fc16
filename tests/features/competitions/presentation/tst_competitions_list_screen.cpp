/*
 * Runs the competitions list screen against a scripted server and checks what it asks for, what it
 * shows and where its buttons lead. ListFixture does the whole setup in its constructor, so a test
 * body begins with one account signed in and one canned page as the server's answer. The request
 * tests work by counting: they change one control, wait until the number of list requests has
 * grown by one, then look at the query of the last request. That wait keeps the changes in order,
 * and skipping it would let two requests overlap.
 */
#include "competition_records.h"

#include "features/competitions/presentation/competitions_list_screen.h"
#include "features/competitions/presentation/create_competition_screen.h"
#include "features/competitions/presentation/widgets/competition_card.h"
#include "platform/routing/placeholder_page.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"

#include <QLineEdit>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kList = QStringLiteral("/api/competitions");

// The screen over a server answering `page` to every list request.
struct ListFixture : ScreenFixture
{
    // Left out, `page` holds no competition, which brings up the list's empty face and the second
    // create button on it.
    explicit ListFixture(const Account &account, const QByteArray &page = competitionPage({}))
    {
        // The answer and the account come before start(): the screen sends its first list request
        // on opening, with no action from the test.
        server.setRoute("GET", kList, ScriptedResponse::json(200, page));
        signIn(account);
        start(competitionScreensRoutes(), QStringLiteral("/competitions"));
        screen = this->page<CompetitionsListScreen>();
    }

    // A running total whatever the query, with the opening load counted as 1; tests therefore
    // compare it with 1, 2, 3 and so on.
    int listRequests() const { return int(server.requestsTo(kList).size()); }
    // Needs at least one recorded request, as last() has nothing to return on an empty list; wait
    // on listRequests() first.
    Query lastQuery() const { return queryOf(server.requestsTo(kList).last()); }

    CompetitionsListScreen *screen = nullptr;
};

QString shownText(const QWidget *card, const QString &name)
{
    const auto *label = card->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestCompetitionsListScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // The "Mes compétitions" chip sits on the middle line of the two drop-downs beside it.
    void mineChipOnTheDropDownsLine()
    {
        ListFixture f(manager);
        QVERIFY(f.screen);
        auto *category = f.screen->findChild<ui::DropDown *>(QStringLiteral("categoryFilter"));
        auto *gender = f.screen->findChild<ui::DropDown *>(QStringLiteral("genderFilter"));
        auto *mine = f.screen->findChild<ui::Chip *>(QStringLiteral("mineFilter"));
        // Positions mean nothing before the layout has run, hence the wait for a visible chip with
        // a real height.
        QTRY_VERIFY(mine->isVisible() && mine->height() > 0);
        // Maps to the screen's coordinates, since y values relative to different parents could not
        // be compared.
        const auto middle = [f = &f](const QWidget *widget) {
            return widget->mapTo(f->screen, widget->rect().center()).y();
        };
        QTRY_COMPARE(middle(category), middle(gender));
        // center() is in whole pixels and rounds down, so an odd and an even height cannot always
        // agree: 40 high at y 0 has its middle at 19, while 33 high has it at 19 from y 3 but at
        // 20 from y 4.
        QVERIFY(qAbs(middle(mine) - middle(category)) <= 1);
    }

    // The search goes out when submitted, trimmed; the clear button shows only once a search
    // was applied, and takes it away.
    void searchIsAppliedOnSubmit()
    {
        ListFixture f(manager);
        QVERIFY(f.screen);
        QTRY_COMPARE(f.listRequests(), 1);
        // Comparing the whole query also shows that an unset filter is left out rather than sent
        // empty.
        QCOMPARE(f.lastQuery(), (Query{{"per_page", "100"}}));
        QVERIFY(!f.screen->clearSearchButton()->isVisible());

        QTest::keyClicks(f.screen->searchField()->lineEdit(), QStringLiteral("  coupe "));
        // query() holds the applied search, not the text being typed, so it still equals a default
        // CompQuery here.
        QCOMPARE(f.screen->query(), CompQuery());
        QVERIFY(!f.screen->clearSearchButton()->isVisible());

        QTest::keyClick(f.screen->searchField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(f.listRequests(), 2);
        QCOMPARE(f.lastQuery(), (Query{{"nom", "coupe"}, {"per_page", "100"}}));
        QVERIFY(f.screen->clearSearchButton()->isVisible());

        QTest::mouseClick(f.screen->clearSearchButton(), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 3);
        QCOMPARE(f.lastQuery(), (Query{{"per_page", "100"}}));
        QCOMPARE(f.screen->searchField()->text(), QString());
        QVERIFY(!f.screen->clearSearchButton()->isVisible());
    }

    // Each filter goes out as its parameter; choosing the first item of a drop-down again
    // takes its parameter away; "Mes compétitions" also names the page.
    void filtersAreSent()
    {
        ListFixture f(member);
        QTRY_COMPARE(f.listRequests(), 1);
        // Item 0 means no filter, so index 3 is the third real category. The expected values
        // depend on the order of the items: reordering a drop-down breaks these lines.
        f.screen->categoryChoice()->setCurrentIndex(3);
        QTRY_COMPARE(f.listRequests(), 2);
        QCOMPARE(f.lastQuery(), (Query{{"categorie", "Cadet"}, {"per_page", "100"}}));
        f.screen->genderChoice()->setCurrentIndex(2);
        QTRY_COMPARE(f.listRequests(), 3);
        QCOMPARE(f.lastQuery(), (Query{{"categorie", "Cadet"}, {"genre", "Féminin"}, {"per_page", "100"}}));

        // Chip 0 is "Toutes"; the two status chips clicked here send their position minus one, so
        // chip 2 sends 1 and chip 1 sends 0. The 0 matters: it is a real status and must not be
        // dropped as if nothing were chosen.
        const QList<ui::Chip *> chips = f.screen->statusChips();
        QCOMPARE(chips.size(), 5);
        QCOMPARE(chips.at(2)->text(), QStringLiteral("En cours"));
        QTest::mouseClick(chips.at(2), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 4);
        QCOMPARE(f.lastQuery().value("statut"), QStringLiteral("1"));
        QTest::mouseClick(chips.at(1), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 5);
        QCOMPARE(f.lastQuery().value("statut"), QStringLiteral("0"));

        QVERIFY(f.screen->mineChip()->isVisible());
        QTest::mouseClick(f.screen->mineChip(), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 6);
        QCOMPARE(f.lastQuery().value("mine"), QStringLiteral("1"));
        QCOMPARE(f.screen->title(), QStringLiteral("Mes compétitions"));

        // Back to "Toutes", "Toutes les catégories", "Tous les genres" and every competition,
        // each request received before the next change (requests sent together may arrive in
        // any order).
        QTest::mouseClick(chips.at(0), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 7);
        f.screen->categoryChoice()->setCurrentIndex(0);
        QTRY_COMPARE(f.listRequests(), 8);
        f.screen->genderChoice()->setCurrentIndex(0);
        QTRY_COMPARE(f.listRequests(), 9);
        QTest::mouseClick(f.screen->mineChip(), Qt::LeftButton);
        QTRY_COMPARE(f.listRequests(), 10);
        // With all four filters undone the query equals that of the opening load, which shows that
        // no parameter stayed behind.
        QCOMPARE(f.lastQuery(), (Query{{"per_page", "100"}}));
        QCOMPARE(f.screen->title(), QStringLiteral("Compétitions"));
        QCOMPARE(f.screen->query(), CompQuery());
    }

    // `creates` and `mine` are the expected results. Statut 2 and 3 sit on either side of the
    // limit for creating, and the administrator row keeps statut 1 so that the flag alone can
    // grant it.
    void managerRule_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("creates");
        QTest::addColumn<bool>("mine");
        QTest::newRow("signed out") << qint64(0) << qint64(1) << false << false << false;
        QTest::newRow("statut 2") << qint64(7) << qint64(2) << false << false << true;
        QTest::newRow("statut 3") << qint64(7) << qint64(3) << false << true << true;
        QTest::newRow("administrator") << qint64(7) << qint64(1) << true << true << true;
    }

    // Creating needs a manager (the top bar and the empty list); "Mes compétitions" a
    // signed-in user.
    void managerRule()
    {
        QFETCH(qint64, id);
        QFETCH(qint64, statut);
        QFETCH(bool, administrator);
        QFETCH(bool, creates);
        QFETCH(bool, mine);
        ListFixture f(Account{id, statut, administrator});
        // Waits for the empty face first: its create button cannot be visible before, and a row
        // expecting false would pass too early.
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Empty);
        QCOMPARE(f.screen->createButton()->isVisible(), creates);
        QCOMPARE(f.screen->emptyCreateButton()->isVisible(), creates);
        QCOMPARE(f.screen->mineChip()->isVisible(), mine);
    }

    // `extra` is a run of JSON members without braces, put into the competition's record. `texts`
    // is read by position: date, time, place, percentage, status badge.
    void cardTexts_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("nothing known") << QByteArray(R"("statut":0)")
                                       << QStringList{"Début : —", "Heure : —", "Lieu : —", "0%", "À venir"};
        // 3 finished matches of 4 give 75%; "9:30:00" gains a leading zero and loses its seconds;
        // the place is the field's nom_terrain, not its lieu.
        QTest::newRow("everything known")
            << QByteArray(R"("statut":1,"date_debut":"2025-01-06","heure_debut":"9:30:00",
                             "matches_count":4,"finished_matches_count":3,
                             "fields":[{"id":2,"nom_terrain":"Stade Félix","lieu":"Cocody"}])")
            << QStringList{"Début : 6 janv. 2025", "Heure : 09:30", "Lieu : Stade Félix", "75%", "En cours"};
        // 1 of 8 is 12.5, shown as 13%; rounding half to even would give 12%.
        QTest::newRow("a half rounds up, an unknown status is named")
            << QByteArray(R"("statut":7,"matches_count":8,"finished_matches_count":1)")
            << QStringList{"Début : —", "Heure : —", "Lieu : —", "13%", "Statut 7"};
    }

    // What a card shows, missing values as "—"; the percentage rounded half away from zero.
    void cardTexts()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QStringList, texts);
        const QByteArray competition = competitionJson(4, QStringLiteral("Coupe <b>des</b> Communes"), 9, extra);
        ListFixture f(member, competitionPage(competition));
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Data);
        QWidget *card = nullptr;
        // The assignment is repeated on each try, so `card` points to the widget once the macro
        // succeeds.
        QTRY_VERIFY((card = f.screen->findChild<CompetitionCard *>()));
        QCOMPARE(shownText(card, "startDate"), texts.at(0));
        QCOMPARE(shownText(card, "startTime"), texts.at(1));
        QCOMPARE(shownText(card, "place"), texts.at(2));
        QCOMPARE(shownText(card, "progressPercent"), texts.at(3));
        QCOMPARE(card->findChild<StatusBadge *>("competitionStatus")->label(), texts.at(4));
        // The server's name is plain text.
        const auto *name = card->findChild<QLabel *>("competitionName");
        // A QLabel left on automatic format would take the <b> for markup and show the name in
        // part bold.
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(name->text(), QStringLiteral("Coupe <b>des</b> Communes"));
    }

    // The top bar's button fetches the list again once the form closes; the empty list's does
    // not; a card opens its competition.
    void formAndCardNavigation()
    {
        ListFixture f(manager);
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Empty);
        QCOMPARE(f.listRequests(), 1);

        QTest::mouseClick(f.screen->createButton(), Qt::LeftButton);
        QTRY_VERIFY(f.page<CreateCompetitionScreen>());
        // Nothing was saved, so closing the form is enough to cause the new request.
        QVERIFY(Navigation(f.container).pop());
        QTRY_COMPARE(f.listRequests(), 2);

        QTest::mouseClick(f.screen->emptyCreateButton(), Qt::LeftButton);
        QTRY_VERIFY(f.page<CreateCompetitionScreen>());
        QVERIFY(Navigation(f.container).pop());
        QTRY_VERIFY(f.page<CompetitionsListScreen>());
        // A request that must not happen gives nothing to wait for; the pause leaves a stray one
        // time to arrive before the count.
        QTest::qWait(50);
        QCOMPARE(f.listRequests(), 2);

        // The new route answers later requests only, so the list has to be refreshed to get its
        // card.
        f.server.setRoute("GET", kList,
                          ScriptedResponse::json(200, competitionPage(competitionJson(4, QStringLiteral("Coupe"), 9))));
        f.screen->list()->refresh();
        QWidget *card = nullptr;
        QTRY_VERIFY((card = f.screen->findChild<CompetitionCard *>()));
        QTest::mouseClick(card->findChild<QPushButton *>("viewDetails"), Qt::LeftButton);
        // The 4 is the id given to competitionJson() above.
        QTRY_COMPARE(f.router->location(), QStringLiteral("/competitions/4"));
    }
};

// A Q_OBJECT class declared in a .cpp needs its moc output included in that same file, after the
// class.
KELZA_TEST_MAIN(TestCompetitionsListScreen)
#include "tst_competitions_list_screen.moc"
