/*
 * Drives the page that links people, teams or venues to competition 5, against a scripted server,
 * and checks both what is shown and which requests were sent. ResourcesFixture sets the list's
 * route, signs in and opens the page; a test then scripts the next answers before it acts.
 * Counting the recorded requests tells a reload of the list from a change made to a row in place.
 * Answers come asynchronously, so results are polled, and a test waits for the rows of the first
 * load before it triggers another. Some tests open the competition's own page beneath, to see its
 * overview read again.
 */
#include "competition_records.h"

#include "features/competitions/presentation/competition_resources_screen.h"
#include "features/competitions/presentation/detail/competition_detail_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/text_field.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

// Used as it stands for the list, and with "/101" or "/102" added for a change to that person. The
// tests count the two apart: a change must not raise the number of list loads.
const QString kPeople = QStringLiteral("/api/competitions/5/resources/utilisateurs");
const QString kOverview = QStringLiteral("/api/competitions/5/overview");
const Account organiser{2, 3, false};

// People as the resources answer lists them; `linked` are the ids linked already.
QByteArray peopleAnswer(const QList<std::pair<qint64, QString>> &people, const QList<qint64> &linked = {})
{
    QJsonArray items;
    // Everybody gets the same first name, post and age, so {101, "Koné"} becomes a row titled
    // "Koné Awa".
    for (const auto &[id, nom] : people)
        items.append(QJsonObject{{"id", id}, {"nom", nom}, {"prenoms", "Awa"}, {"poste", "Arbitre"}, {"age", 30}});
    // An object keyed by the id written as text: {102} gives {"102": 1}. It is filled apart from
    // the items, so it can name an id that is not listed.
    QJsonObject links;
    for (const qint64 id : linked)
        links.insert(QString::number(id), 1);
    return QJsonDocument(QJsonObject{{"linked", links}, {"items", QJsonObject{{"data", items}}}}).toJson();
}

// The page of competition 5's people (or of `type`), opened over `under` when given.
struct ResourcesFixture : ScreenFixture
{
    explicit ResourcesFixture(const QByteArray &answer = peopleAnswer({{101, u"Koné"_qs}, {102, u"Bamba"_qs}}),
                              const QString &type = QStringLiteral("utilisateurs"), const QString &under = {})
    {
        // The route is set before start(), because opening the page already sends the first
        // request.
        server.setRoute("GET", QStringLiteral("/api/competitions/5/resources/") + type,
                        ScriptedResponse::json(200, answer));
        signIn(organiser);
        start(competitionScreensRoutes(), QStringLiteral("/competitions/5/resources/") + type, under);
        screen = page<CompetitionResourcesScreen>();
    }

    // Counts the people's path alone, so it is of use only when the fixture was opened with the
    // default type.
    int loads() const { return int(server.requestsTo(kPeople).size()); }
    // Needs at least one recorded request. After an action, wait for loads() to grow first, or
    // this still gives the query of the load before.
    Query lastQuery() const { return queryOf(server.requestsTo(kPeople).last()); }
    // The titles of the rows shown, in order.
    QStringList rows() const
    {
        QStringList titles;
        for (const CompetitionResource &row : screen->list()->shownRecords())
            titles.append(row.title);
        return titles;
    }
    // Waiting for this ends the first load, so that it does not mix with the loads a test triggers
    // itself.
    bool showsRows() const { return screen->list()->face() == ui::ListTemplate::Face::Data; }

    // Taken once, when the page opens. A test that leaves the page must not use it afterwards; it
    // asks page<>() for the screen then on top.
    CompetitionResourcesScreen *screen = nullptr;
};

} // namespace

class TestCompetitionResourcesScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void titles_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("filters");
        QTest::newRow("people") << "utilisateurs"
                                << "Ajouter un participant" << true;
        QTest::newRow("teams") << "equipes"
                               << "Ajouter une équipe" << false;
        QTest::newRow("venues") << "terrains"
                                << "Ajouter un stade" << false;
        // The fixture serves an answer under "stades" too, so the page loads normally and only the
        // wording falls back.
        QTest::newRow("an unknown type reads as venues") << "stades"
                                                         << "Ajouter un stade" << false;
    }

    // The title by type; the post and gender choices for people only.
    void titles()
    {
        QFETCH(QString, type);
        // The same empty answer serves every type, so each row ends on the empty face.
        ResourcesFixture f(peopleAnswer({}), type);
        QVERIFY(f.screen);
        QFETCH(QString, title);
        QCOMPARE(f.screen->title(), title);
        QFETCH(bool, filters);
        // The accessors give null when the choices are not built. The drop-downs shown are counted
        // as well: 2 for people, 0 for the other types.
        QCOMPARE(f.screen->postChoice() != nullptr, filters);
        QCOMPARE(f.screen->genderChoice() != nullptr, filters);
        QCOMPARE(shown<ui::DropDown>(*f.screen).size(), filters ? 2 : 0);
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Empty);
    }

    // Typing sends nothing; submitting sends the text trimmed, blanks alone send no "nom";
    // each choice adds its parameter, and its first item takes it away again.
    void searchAndFilters()
    {
        ResourcesFixture f;
        QTRY_VERIFY(f.showsRows());
        QCOMPARE(f.loads(), 1);
        // With nothing typed or chosen, the request carries no parameter at all, not even empty
        // ones.
        QCOMPARE(f.lastQuery(), Query());
        QCOMPARE(f.rows(), (QStringList{u"Koné Awa"_qs, u"Bamba Awa"_qs}));

        QLineEdit *edit = f.screen->searchField()->lineEdit();
        QTest::keyClicks(edit, QStringLiteral("  kone "));
        // One turn of the event loop gives a load started by typing the chance to be sent before
        // the count is read.
        QTest::qWait(0);
        QCOMPARE(f.loads(), 1);
        QTest::keyClick(edit, Qt::Key_Return);
        // The count is awaited before the query is read, as lastQuery() looks at whichever request
        // came last.
        QTRY_COMPARE(f.loads(), 2);
        QCOMPARE(f.lastQuery(), (Query{{"nom", "kone"}}));

        // Item 1 of the posts is "Arbitre". The name searched before must stay in the query, since
        // the parameters add up.
        f.screen->postChoice()->setCurrentIndex(1);
        QTRY_COMPARE(f.loads(), 3);
        QCOMPARE(f.lastQuery(), (Query{{"nom", "kone"}, {"poste", "Arbitre"}}));
        f.screen->genderChoice()->setCurrentIndex(2);
        QTRY_COMPARE(f.loads(), 4);
        QCOMPARE(f.lastQuery(), (Query{{"nom", "kone"}, {"poste", "Arbitre"}, {"genre", "Féminin"}}));
        // Item 0 removes "poste" alone; the name and the gender remain.
        f.screen->postChoice()->setCurrentIndex(0);
        QTRY_COMPARE(f.loads(), 5);
        QCOMPARE(f.lastQuery(), (Query{{"nom", "kone"}, {"genre", "Féminin"}}));

        // Three spaces trim to nothing, so the "kone" of the earlier search must go from the query
        // while the gender stays.
        f.screen->searchField()->setText(QStringLiteral("   "));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(f.loads(), 6);
        QCOMPARE(f.lastQuery(), (Query{{"genre", "Féminin"}}));
        // Lets the last load end before the fixture is torn down.
        QTRY_VERIFY(f.showsRows());
    }

    // The search shows its glyph in front and a forward arrow at its end; the arrow reloads
    // with the text typed, again when pressed again.
    void theArrowReloads()
    {
        ResourcesFixture f;
        QTRY_VERIFY(f.showsRows());
        ui::SearchField *search = f.screen->searchField();
        QVERIFY(!search->clearButton());
        // Checked for null before the next lines use the button.
        QVERIFY(search->applyButton());
        QTRY_VERIFY(search->applyButton()->isVisible());
        QCOMPARE(search->lineEdit()->placeholderText(), u"Rechercher…"_qs);

        // The leading space is there to show that the arrow trims the text just as Return does.
        QTest::keyClicks(search->lineEdit(), QStringLiteral(" bamba"));
        QTest::qWait(0);
        QCOMPARE(f.loads(), 1);
        QTest::mouseClick(search->applyButton(), Qt::LeftButton);
        QTRY_COMPARE(f.loads(), 2);
        QCOMPARE(f.lastQuery(), (Query{{"nom", "bamba"}}));
        // The rows are awaited so that the second press does not fall into a load still running.
        QTRY_VERIFY(f.showsRows());
        // The text has not changed since the last load; the press must send the same query again
        // and not skip it.
        QTest::mouseClick(search->applyButton(), Qt::LeftButton);
        QTRY_COMPARE(f.loads(), 3);
        QCOMPARE(f.lastQuery(), (Query{{"nom", "bamba"}}));
        QTRY_VERIFY(f.showsRows());
    }

    // Loads overlap: the answer that arrives last is the one shown, even when it answers the
    // earlier request.
    void theLastAnswerToArriveWins()
    {
        ResourcesFixture f;
        QTRY_VERIFY(f.showsRows());
        // Set once the first load is over, so the slow answer goes to the next request and the
        // quick one to the request after it.
        f.server.setRouteSequence(
            "GET", kPeople,
            {ScriptedResponse::json(200, peopleAnswer({{201, u"Lent"_qs}})).withDelay(std::chrono::milliseconds(2500)),
             ScriptedResponse::json(200, peopleAnswer({{202, u"Rapide"_qs}}))});
        f.screen->genderChoice()->setCurrentIndex(1);
        // The server must have the slow request before the next choice is made; otherwise the two
        // answers could be handed out the other way round.
        QTRY_COMPARE(f.loads(), 2);
        f.screen->genderChoice()->setCurrentIndex(2);
        QTRY_COMPARE(f.loads(), 3);
        // The quick answer shows first, for the later choice. After about 2.5 seconds the slow one
        // replaces it, although it belongs to the earlier choice.
        QTRY_COMPARE(f.rows(), (QStringList{u"Rapide Awa"_qs}));
        // Ten seconds instead of the default five, to leave room for the delayed answer.
        QTRY_COMPARE_WITH_TIMEOUT(f.rows(), (QStringList{u"Lent Awa"_qs}), 10000);
    }

    // A failed load shows the failure's message with a retry; the retry loads again.
    void aFailedLoadShowsItsMessage()
    {
        ResourcesFixture f;
        QTRY_VERIFY(f.showsRows());
        // The first answer fails the load that the post choice starts; the second is kept for the
        // retry.
        f.server.setRouteSequence("GET", kPeople,
                                  {ScriptedResponse::json(500, R"({"message": "Liste indisponible."})"),
                                   ScriptedResponse::json(200, peopleAnswer({{103, u"Yao"_qs}}))});
        f.screen->postChoice()->setCurrentIndex(2);
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Error);
        QVERIFY(!shown<QLabel>(*f.screen->list()->faceWidget(), QString()).isEmpty());
        // The button is checked here because the click on the next line needs one that exists.
        QVERIFY(buttonReading(*f.screen->list()->faceWidget(), QStringLiteral("Réessayer")));
        QTest::mouseClick(buttonReading(*f.screen->list()->faceWidget(), QStringLiteral("Réessayer")), Qt::LeftButton);
        QTRY_COMPARE(f.rows(), (QStringList{u"Yao Awa"_qs}));
        // The retry repeats the load with the chosen filter: item 2 of the posts is
        // "Commentateur".
        QCOMPARE(f.lastQuery(), (Query{{"poste", "Commentateur"}}));
    }

    // The row takes the server's answer, not the press: "Ajouter" answered "not linked" stays
    // "Ajouter" untinted; "Retirer" answered "not linked" turns into "Ajouter". The list is not
    // loaded again; the competition's overview beneath is.
    void aToggleTakesTheServersAnswer()
    {
        // Person 102 starts linked and 101 does not, so there is one button of each kind. The
        // competition's page lies beneath, which makes its overview requests visible.
        ResourcesFixture f(peopleAnswer({{101, u"Koné"_qs}, {102, u"Bamba"_qs}}, {102}), QStringLiteral("utilisateurs"),
                           QStringLiteral("/competitions/5"));
        QTRY_VERIFY(f.showsRows());
        QTRY_COMPARE(shown<QWidget>(*f.screen, QStringLiteral("linkedResource")).size(), 1);
        // A starting point: the test counts only the overview loads added by its own two changes.
        const int overviewLoads = int(f.server.requestsTo(kOverview).size());

        f.server.setRoute("POST", kPeople + QStringLiteral("/101"),
                          ScriptedResponse::json(200, R"({"linked": false})"));
        // Only 101 offers "linkResource" at this point, so the first match is that row. value(0)
        // gives null when nothing matches, where first() would need a match.
        QTest::mouseClick(shown<ui::Button>(*f.screen, QStringLiteral("linkResource")).value(0), Qt::LeftButton);
        QTRY_COMPARE(f.server.requestsTo(kPeople + QStringLiteral("/101")).size(), 1);
        // The buttons are counted once no spinner is left, when the change has ended.
        QTRY_VERIFY(shown<QWidget>(*f.screen, QStringLiteral("resourceSpinner")).isEmpty());
        // The overview is read again although the answer left the link as it was: the end of the
        // change counts, not its outcome.
        QTRY_COMPARE(int(f.server.requestsTo(kOverview).size()), overviewLoads + 1);
        QCOMPARE(shown<ui::Button>(*f.screen, QStringLiteral("linkResource")).size(), 1);
        QCOMPARE(shown<ui::Button>(*f.screen, QStringLiteral("unlinkResource")).size(), 1);

        f.server.setRoute("POST", kPeople + QStringLiteral("/102"),
                          ScriptedResponse::json(200, R"({"linked": false})"));
        // Only 102 has an "unlinkResource" button. Once its answer is in, both rows offer
        // "linkResource" and no linked mark is left.
        QTest::mouseClick(shown<ui::Button>(*f.screen, QStringLiteral("unlinkResource")).value(0), Qt::LeftButton);
        QTRY_COMPARE(shown<ui::Button>(*f.screen, QStringLiteral("linkResource")).size(), 2);
        QVERIFY(shown<QWidget>(*f.screen, QStringLiteral("linkedResource")).isEmpty());
        QCOMPARE(f.rows(), (QStringList{u"Koné Awa"_qs, u"Bamba Awa"_qs}));
        // Still the load from the opening: both rows were updated in place, in the same order.
        QCOMPARE(f.loads(), 1);
        QTRY_COMPARE(int(f.server.requestsTo(kOverview).size()), overviewLoads + 2);
    }

    // A refused change shows its message in a snack; the row stays as it was.
    void aRefusedToggleKeepsTheRow()
    {
        ResourcesFixture f;
        QTRY_VERIFY(f.showsRows());
        f.server.setRoute("POST", kPeople + QStringLiteral("/101"),
                          ScriptedResponse::json(403, R"({"message": "Action refusée par le serveur."})"));
        // Nobody is linked here, so both rows have this button. The first belongs to 101, the only
        // person with a POST route.
        QTest::mouseClick(shown<ui::Button>(*f.screen, QStringLiteral("linkResource")).value(0), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.screen), QStringLiteral("Action refusée par le serveur."));
        // Polled, as the pressed row gets its button back only when the refused change has ended.
        QTRY_COMPARE(shown<ui::Button>(*f.screen, QStringLiteral("linkResource")).size(), 2);
        QVERIFY(shown<QWidget>(*f.screen, QStringLiteral("linkedResource")).isEmpty());
    }

    // The overview beneath is read again after a change, refused or not, even when the page
    // was left while the change was under way.
    void theOverviewFollowsAChangeWhateverItsEnd_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("linked") << 200;
        QTest::newRow("refused") << 403;
    }

    void theOverviewFollowsAChangeWhateverItsEnd()
    {
        QFETCH(int, status);
        ResourcesFixture f(peopleAnswer({{101, u"Koné"_qs}}), QStringLiteral("utilisateurs"),
                           QStringLiteral("/competitions/5"));
        QTRY_VERIFY(f.showsRows());
        // The page beneath must have sent its own first request before the count is taken, or that
        // request would pass for the expected extra one.
        QTRY_VERIFY(!f.server.requestsTo(kOverview).isEmpty());
        const int overviewLoads = int(f.server.requestsTo(kOverview).size());
        f.server.setRoute("POST", kPeople + QStringLiteral("/101"),
                          ScriptedResponse::json(status,
                                                 status == 200 ? QByteArray(R"({"linked": true})")
                                                               : QByteArray(R"({"message": "Refusé."})")));
        // The page is left once the server has the change, before its answer.
        f.server.setRequestObserver([&f](const RecordedRequest &request) {
            // Only the change itself closes the page. Without this test, another request, such as
            // the overview's, would pop the page beneath too.
            if (request.method == "POST")
                Navigation(f.container).pop();
        });
        QTest::mouseClick(shown<ui::Button>(*f.screen, QStringLiteral("linkResource")).value(0), Qt::LeftButton);
        // From here on the detail page is asked for afresh; f.screen belongs to the page that was
        // left.
        QTRY_VERIFY(f.page<CompetitionDetailScreen>());
        QTRY_COMPARE(int(f.server.requestsTo(kOverview).size()), overviewLoads + 1);
    }

    // An answer without items shows "Aucun résultat", even with links.
    void noItemsShowsNoResult()
    {
        // Id 4 is linked but not listed: the items alone decide whether the list is empty.
        ResourcesFixture f(peopleAnswer({}, {4}));
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Empty);
        QStringList texts;
        // Only the labels of the empty face are read, so a text elsewhere on the screen cannot
        // satisfy the checks.
        for (const QLabel *label : shown<QLabel>(*f.screen->list()->faceWidget()))
            texts.append(label->text());
        QVERIFY(texts.contains(u"Aucun résultat"_qs));
        QVERIFY(texts.contains(u"Essayez une autre recherche."_qs));
    }
};

KELZA_TEST_MAIN(TestCompetitionResourcesScreen)
#include "tst_competition_resources_screen.moc"
