/*
 * Drives the real form screen against a scripted server and a filled cache, for creating, editing
 * and proposing a match. A test builds a Fixture, opens the page by its route, waits until the
 * selectors are filled, makes choices, clicks the submit button and compares the recorded request
 * body. The answers arrive asynchronously, so the first look at loaded data uses a QTRY macro, and
 * plain comparisons follow once it is there. Routes and the account must be set before open(),
 * because the page loads with them.
 */
#include "features/matches/matches_routes.h"
#include "features/matches/presentation/match_records.h"
#include "features/matches/presentation/schedule/choice_selector.h"
#include "features/matches/presentation/schedule/schedule_match_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/text_field.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QComboBox>
#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kMatches = QStringLiteral("/api/matches");
const QString kOverview = QStringLiteral("/api/competitions/4/overview");

// The team ids and names differ from the cached ones, so a list shows which source filled it.
// Field 3 has no name, to show the fallback label "Stade", and the two participants hold different
// posts, to show that each official selector takes its own.
const QByteArray kOverviewJson =
    R"({"competition": {"id": 4, "id_utilisateur": 3, "nom": "Coupe"},)"
    R"( "classement": [{"id": 10, "nom": "ES Plateau"}, {"id": 11, "nom": "Olympique Cocody"}],)"
    R"( "terrains": [{"id": 2, "nom_terrain": "Stade Félix"}, {"id": 3}],)"
    R"( "participants": [{"id": 6, "nom": "Traoré", "prenoms": "Ali", "poste": "Arbitre"},)"
    R"( {"id": 8, "nom": "Sow", "prenoms": "Awa", "poste": "Commentateur"}]})";

// The server answering the lookups of the form, with teams 3 (user 7's) and 4 (user 9's)
// and the field 12 cached. The cache lists the latest updated first: team 3 is the latest.
struct Fixture : ScreenFixture
{
    // Answers for both the general lookups and competition 4 are in place before signing in. A
    // test that needs another answer calls setRoute again before open(), as the refused save does
    // for POST.
    explicit Fixture(const Account &account = manager)
    {
        cacheEntity(QStringLiteral("team"), ownedJson(3, QStringLiteral("AS Lagune"), 7));
        // The extra argument places this team after team 3 in the cache's order, which the
        // expected list "AS Lagune", "Racing Club" depends on.
        cacheEntity(QStringLiteral("team"), ownedJson(4, QStringLiteral("Racing Club"), 9), 1);
        cacheEntity(QStringLiteral("field"), R"({"id":12,"id_utilisateur":7,"nom_terrain":"Stade Municipal"})");
        server.setRoute("GET", QStringLiteral("/api/competitions"),
                        ScriptedResponse::json(200, dataPage(ownedJson(4, QStringLiteral("Coupe"), 3))));
        server.setRoute("GET", kOverview, ScriptedResponse::json(200, kOverviewJson));
        server.setRoute("GET", QStringLiteral("/api/users"),
                        ScriptedResponse::json(200, dataPage(R"({"id":31,"nom":"Koné","prenoms":"Issa"})")));
        server.setRoute("POST", kMatches, ScriptedResponse::json(201, matchJson(5, 0, "2026-12-20")));
        server.setRoute("PUT", QStringLiteral("/api/matches/5"),
                        ScriptedResponse::json(200, matchJson(5, 0, "2026-12-20")));
        server.setRoute("GET", QStringLiteral("/api/matches/5/overview"), ScriptedResponse::json(404, "{}"));
        signIn(account);
    }

    // The form opened over a plain page, with `passed` along.
    ScheduleMatchScreen *open(const QString &location, std::any passed = {})
    {
        // The form is opened on top of "/", so a page that closes itself leaves the router at "/",
        // which createsFromTheGeneralSources() checks after the save.
        start(matchesRoutes() + labelRoutes({QStringLiteral("/")}), QStringLiteral("/"));
        Navigation(container).open(location, std::move(passed));
        ScheduleMatchScreen *screen = nullptr;
        // QTRY_VERIFY leaves the enclosing function with a bare return when it fails, which a
        // function returning a pointer cannot contain. The lambda gives it a void function to
        // leave; after a timeout the result is null.
        [&] { QTRY_VERIFY((screen = page<ScheduleMatchScreen>())); }();
        return screen;
    }

    // Null as long as no body has been recorded for the path, so tests wait with QTRY_VERIFY until
    // it is not null before they read the content.
    boost::json::value sent(const QString &path = kMatches) const { return lastBody(path); }
};

// Reads the texts in display order, so comparing with a list checks the order and the absence of
// extra entries as well as the names.
QStringList offered(const ui::DropDown *choice)
{
    QStringList texts;
    for (int index = 0; index < choice->count(); ++index)
        texts.append(choice->comboBox()->itemText(index));
    return texts;
}

// An empty string means that nothing is selected, which differs from an entry such as "Non
// assigné" being selected.
QString shown(const ui::DropDown *choice)
{
    return choice->currentIndex() < 0 ? QString() : choice->comboBox()->currentText();
}

// Selects by the exact text, so the entry must already be loaded: wait for the list first. A
// missing text records a failure and leaves only this function, since QVERIFY2 returns from where
// it stands; the calling test goes on.
void choose(ui::DropDown *choice, const QString &text)
{
    const int index = choice->comboBox()->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    choice->setCurrentIndex(index);
}

// Sets both values through the screen's own setters, so no date or time picker has to be opened.
// 20 December 2026 is a Sunday, hence the "dim." expected in the date field.
void fillDateAndTime(ScheduleMatchScreen *screen)
{
    screen->setStartDate(QDate(2026, 12, 20));
    screen->setStartTime(QTime(16, 0));
}

} // namespace

class TestScheduleMatchScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // Without competition: the cached teams and fields and the officials lookup; the body of a
    // creation, the confirmation, the page closed.
    void createsFromTheGeneralSources()
    {
        Fixture f;
        ScheduleMatchScreen *screen = f.open(QStringLiteral("/matches/create"));
        QCOMPARE(screen->title(), QStringLiteral("Programmer un match"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("PROGRAMMER LE MATCH"));
        // Both cached teams are offered whoever owns them (users 7 and 9), unlike in the friendly
        // form, where the owner decides the side.
        QTRY_COMPARE(offered(screen->homeChoice()), (QStringList{"AS Lagune", "Racing Club"}));
        QTRY_COMPARE(offered(screen->competitionChoice()), (QStringList{"Hors compétition", "Coupe"}));
        QCOMPARE(shown(screen->competitionChoice()), QStringLiteral("Hors compétition"));
        QTRY_COMPARE(offered(screen->venueChoice()), (QStringList{"Stade Municipal"}));
        QTRY_COMPARE(offered(screen->officialChoice(0)), (QStringList{"Non assigné", "Koné Issa"}));
        QCOMPARE(screen->dateField()->text(), QStringLiteral("Choisir"));
        // The first selector takes the keyboard focus by itself; the wait covers the time until
        // the window hands it over.
        QTRY_COMPARE(f.window.focusWidget(), screen->homeChoice()->comboBox());

        choose(screen->homeChoice(), QStringLiteral("AS Lagune"));
        // The team chosen at home leaves the away list at once, so a team cannot be picked against
        // itself.
        QCOMPARE(offered(screen->awayChoice()), (QStringList{"Racing Club"}));
        choose(screen->awayChoice(), QStringLiteral("Racing Club"));
        choose(screen->categoryChoice(), QStringLiteral("Cadet"));
        choose(screen->venueChoice(), QStringLiteral("Stade Municipal"));
        choose(screen->officialChoice(0), QStringLiteral("Koné Issa"));
        fillDateAndTime(screen);
        QCOMPARE(screen->dateField()->text(), QStringLiteral("dim. 20 déc. 2026"));
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.sent().is_null());
        // The comparison is exact, so it also proves what is left out: no competition and no
        // gender, since neither was chosen. Officials are the exception: the six unassigned ones
        // are sent as 0. The selected names have become ids, for example "Stade Municipal" 12 and
        // "Koné Issa" 31.
        QCOMPARE(f.sent(),
                 boost::json::parse(R"({"id_equipe_domicile":3,"id_equipe_exterieur":4,)"
                                    R"("date_debut":"2026-12-20","heure_debut":"16:00","categorie":"Cadet",)"
                                    R"("lieu":12,"id_arbitre_principal":31,"id_arbitre_de_touche_1":0,)"
                                    R"("id_arbitre_de_touche_2":0,"id_commentateur_1":0,"id_commentateur_2":0,)"
                                    R"("id_chronometreur":0,"id_annonciateur_public":0})"));
        QTRY_COMPARE(f.router->location(), QStringLiteral("/"));
        QTRY_COMPARE(snackText(&f.window), QStringLiteral("Le match a été programmé."));
    }

    // Opened from a competition: its standings' teams, its fields, its participants of each
    // post; a new type clears the teams and the venue but keeps the officials, which the
    // general lookup does not offer ("Non assigné") and which are still sent.
    void competitionChoicesAndTypeChange()
    {
        Fixture f;
        // The id is written as qint64 because std::any keeps the exact type it is given; a plain 4
        // would be stored as an int.
        ScheduleMatchScreen *screen = f.open(QStringLiteral("/matches/create"), qint64(4));
        QTRY_COMPARE(offered(screen->homeChoice()), (QStringList{"ES Plateau", "Olympique Cocody"}));
        QTRY_COMPARE(shown(screen->competitionChoice()), QStringLiteral("Coupe"));
        QCOMPARE(offered(screen->venueChoice()), (QStringList{"Stade Félix", "Stade"}));
        // Selector 0 lists the participant posted as "Arbitre", selector 3 the "Commentateur", and
        // selector 5 finds nobody with its post, so just "Non assigné" remains.
        QCOMPARE(offered(screen->officialChoice(0)), (QStringList{"Non assigné", "Traoré Ali"}));
        QCOMPARE(offered(screen->officialChoice(3)), (QStringList{"Non assigné", "Sow Awa"}));
        QCOMPARE(offered(screen->officialChoice(5)), (QStringList{"Non assigné"}));

        choose(screen->homeChoice(), QStringLiteral("ES Plateau"));
        choose(screen->awayChoice(), QStringLiteral("Olympique Cocody"));
        choose(screen->venueChoice(), QStringLiteral("Stade Félix"));
        choose(screen->officialChoice(0), QStringLiteral("Traoré Ali"));

        // From here the sources switch from the competition's overview to the cache and the user
        // lookup. The state changes immediately and is compared directly, while the new lists are
        // waited for.
        choose(screen->competitionChoice(), QStringLiteral("Hors compétition"));
        QCOMPARE(screen->state().competitionId, 0);
        QVERIFY(!screen->state().home && !screen->state().away && !screen->state().venue);
        QTRY_COMPARE(offered(screen->homeChoice()), (QStringList{"AS Lagune", "Racing Club"}));
        QTRY_COMPARE(offered(screen->officialChoice(0)), (QStringList{"Non assigné", "Koné Issa"}));
        // The selector and the state differ on purpose: id 6 is not among the users the lookup
        // returned, so the selector has no entry for it, yet the state must still hold it. Taking
        // the officials from what the selectors show would lose the referee.
        QCOMPARE(shown(screen->officialChoice(0)), QStringLiteral("Non assigné"));
        QCOMPARE(screen->state().officials.front(), 6);

        choose(screen->homeChoice(), QStringLiteral("AS Lagune"));
        choose(screen->awayChoice(), QStringLiteral("Racing Club"));
        fillDateAndTime(screen);
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.sent().is_null());
        const boost::json::object body = f.sent().as_object();
        QCOMPARE(body.at("id_arbitre_principal").as_int64(), 6);
        // Unset values are left out of the body rather than sent as 0 or null: competition 0 gives
        // no "id_competition", and the cleared venue no "lieu".
        QVERIFY(!body.contains("id_competition"));
        QVERIFY(!body.contains("lieu"));
    }

    // A competition without fields offers the cached ones.
    void competitionWithoutFieldsOffersTheCachedOnes()
    {
        Fixture f;
        // Replaces the fixture's overview with one that has a single team and no "terrains" key,
        // and must come before open(), which triggers the load.
        f.server.setRoute("GET", kOverview,
                          ScriptedResponse::json(200,
                                                 R"({"competition": {"id": 4, "id_utilisateur": 3, "nom": "Coupe"},)"
                                                 R"( "classement": [{"id": 10, "nom": "ES Plateau"}]})"));
        ScheduleMatchScreen *screen = f.open(QStringLiteral("/matches/create"), qint64(4));
        QTRY_COMPARE(offered(screen->homeChoice()), (QStringList{"ES Plateau"}));
        // Just the venue falls back to the cache; the home list above still holds the
        // competition's one team and none of the cached ones.
        QTRY_COMPARE(offered(screen->venueChoice()), (QStringList{"Stade Municipal"}));
    }

    // Missing teams, date or time: "Champ requis" under each empty team and the message under
    // the date row; choosing the away team as home empties the away selector.
    void incompleteFormSendsNothing()
    {
        Fixture f;
        ScheduleMatchScreen *screen = f.open(QStringLiteral("/matches/create"));
        // Waiting for the two teams first makes sure that the errors come from choices not made,
        // not from lists still empty.
        QTRY_COMPARE(offered(screen->homeChoice()).size(), 2);
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QCOMPARE(screen->homeChoice()->errorText(), QStringLiteral("Champ requis"));
        QCOMPARE(screen->awayChoice()->errorText(), QStringLiteral("Champ requis"));
        QCOMPARE(screen->form()->error(), ScheduleMatchScreen::incompleteMessage);

        // The away team is chosen first because the home list still offers it afterwards. Choosing
        // it at home then empties the away selector, which makes the form incomplete again
        // although both had been touched.
        choose(screen->awayChoice(), QStringLiteral("Racing Club"));
        choose(screen->homeChoice(), QStringLiteral("Racing Club"));
        QCOMPARE(shown(screen->awayChoice()), QString());
        fillDateAndTime(screen);
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        // The second submit must clear the error of the team now chosen and keep the other. With
        // the date and the time filled, the missing away team alone is enough to bring back the
        // form's message.
        QCOMPARE(screen->homeChoice()->errorText(), QString());
        QCOMPARE(screen->awayChoice()->errorText(), QStringLiteral("Champ requis"));
        QCOMPARE(screen->form()->error(), ScheduleMatchScreen::incompleteMessage);
        // A request would leave asynchronously, so the event loop runs for a moment before the
        // count; checking at once could pass before a wrongly sent one arrives.
        QTest::qWait(20);
        QCOMPARE(f.server.requestsTo(kMatches).size(), 0);
    }

    // Editing: the match's values; an unknown category stays out of the body; PUT of the match.
    void editsTheMatchPassedAlong()
    {
        Fixture f;
        // Built from JSON, so the values take the same path as a server record. Its teams, 10 and
        // 20, are deliberately absent from the cache at this point.
        const MatchGame match = MatchGame::fromJson(
            boost::json::parse(
                matchJson(5, 0, "2026-12-20",
                          R"("heure_debut":"16:00:00","categorie":"Vétérans","genre":"Masculin","lieu":12)")
                    .toStdString())
                .as_object());
        ScheduleMatchScreen *screen = f.open(QStringLiteral("/matches/5/edit"), match);
        QCOMPARE(screen->title(), QStringLiteral("Modifier le match"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("ENREGISTRER"));
        QCOMPARE(shown(screen->categoryChoice()), QString());
        QCOMPARE(shown(screen->genderChoice()), QStringLiteral("Masculin"));
        QCOMPARE(screen->timeField()->text(), QStringLiteral("16:00"));
        // The match has both team ids, but neither team can be offered yet, so saving is refused
        // like a form with empty teams.
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QCOMPARE(screen->form()->error(), ScheduleMatchScreen::incompleteMessage);

        // The open page follows the cache: once the two teams are stored, the selectors show them
        // without a new choice or a reopening, and the same click now succeeds.
        f.cacheEntity(QStringLiteral("team"), ownedJson(10, QStringLiteral("FC Lions"), 7));
        f.cacheEntity(QStringLiteral("team"), ownedJson(20, QStringLiteral("AS Aigles"), 9));
        QTRY_COMPARE(shown(screen->homeChoice()), QStringLiteral("FC Lions"));
        QTRY_COMPARE(shown(screen->awayChoice()), QStringLiteral("AS Aigles"));
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.sent(QStringLiteral("/api/matches/5")).is_null());
        const boost::json::object body = f.sent(QStringLiteral("/api/matches/5")).as_object();
        // "Vétérans" is not among the offered categories, so it is neither shown nor sent back,
        // and its absence does not stop the save. The gender and the field, which are known, go
        // through unchanged.
        QVERIFY(!body.contains("categorie"));
        QCOMPARE(body.at("genre").as_string(), "Masculin");
        QCOMPARE(body.at("lieu").as_int64(), 12);
        QTRY_COMPARE(snackText(&f.window), QStringLiteral("Le match a été modifié."));
    }

    // Friendly: the user's teams at home, the others away, no type; a creation without
    // competition; its own confirmation.
    void proposesAFriendlyMatch()
    {
        // The first value is the user id: 7 owns team 3 and not team 4, which decides the side
        // each cached team is offered on.
        Fixture f(Account{7, 2, false});
        ScheduleMatchScreen *screen = f.open(QStringLiteral("/matches/friendly"));
        QCOMPARE(screen->title(), QStringLiteral("Proposer un match amical"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("ENVOYER LA PROPOSITION"));
        // The selector is not created at all for a friendly match, so the accessor gives null and
        // must be checked before use on this page.
        QVERIFY(!screen->competitionChoice());
        QTRY_COMPARE(offered(screen->homeChoice()), (QStringList{"AS Lagune"}));
        QCOMPARE(offered(screen->awayChoice()), (QStringList{"Racing Club"}));
        choose(screen->homeChoice(), QStringLiteral("AS Lagune"));
        choose(screen->awayChoice(), QStringLiteral("Racing Club"));
        fillDateAndTime(screen);
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.sent().is_null());
        QVERIFY(!f.sent().as_object().contains("id_competition"));
        QCOMPARE(f.sent().as_object().at("id_equipe_exterieur").as_int64(), 4);
        QTRY_COMPARE(snackText(&f.window), QStringLiteral("Proposition envoyée au responsable de l'équipe adverse."));
    }

    // Without a signed-in user no team counts as one's own, so both cached teams go to the away
    // side. Waiting for those two first shows that the cache has been read, so the empty home list
    // is a result and not a load still pending.
    void friendlyWithoutUserOffersNoHomeTeam()
    {
        Fixture f(nobody);
        ScheduleMatchScreen *screen = f.open(QStringLiteral("/matches/friendly"));
        QTRY_COMPARE(offered(screen->awayChoice()).size(), 2);
        QCOMPARE(offered(screen->homeChoice()), QStringList());
    }

    // A refused save: its message under the form, the values kept, the button usable again.
    void failedSaveKeepsThePage()
    {
        Fixture f;
        // Takes the place of the fixture's 201 answer, so the click passes the form's own checks
        // and fails at the server.
        f.server.setRoute("POST", kMatches, ScriptedResponse::json(422, R"({"message":"Date invalide."})"));
        ScheduleMatchScreen *screen = f.open(QStringLiteral("/matches/create"));
        QTRY_COMPARE(offered(screen->homeChoice()).size(), 2);
        choose(screen->homeChoice(), QStringLiteral("AS Lagune"));
        choose(screen->awayChoice(), QStringLiteral("Racing Club"));
        fillDateAndTime(screen);
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        // The server's "message" is shown as it came. Once it is there the request is over, so the
        // button must already be enabled with its normal text, and the page still open to try
        // again.
        QTRY_COMPARE(screen->form()->error(), QStringLiteral("Date invalide."));
        QVERIFY(screen->submitButton()->isEnabled());
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("PROGRAMMER LE MATCH"));
        QCOMPARE(shown(screen->homeChoice()), QStringLiteral("AS Lagune"));
        QVERIFY(f.page<ScheduleMatchScreen>());
    }
};

KELZA_TEST_MAIN(TestScheduleMatchScreen)
#include "tst_schedule_match_screen.moc"
