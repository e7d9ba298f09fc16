/*
 * Checks the page on which the players of team 9 are selected for competition 4, against a
 * scripted server. selectionJson() turns a SelectionSpec into the server's answer, and Page serves
 * it, opens the screen and offers lookups by player id. Two layers decide how a tile looks: the
 * statut from the server and the changes made on the page, which lie over it until a pull. The
 * tests therefore tell a pull, which drops the changes, from an invalidated provider, which only
 * reads the answer again. The lookups search the live widgets each time, so a test waits for
 * loaded() before it compares.
 */
#include "competition_records.h"

#include "core/constants/app_theme.h"
#include "features/competitions/application/competitions_providers.h"
#include "features/competitions/presentation/selection/competition_selection_screen.h"
#include "features/competitions/presentation/selection/selection_hero.h"
#include "platform/ui/async_view.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/spinner.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/person_tile.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QHash>
#include <QPointer>
#include <QTest>
#include <QUrl>

using namespace kelza;
using namespace kelza::test;

namespace {

// The two paths differ by one letter: the plural one reads the whole selection, the singular one
// takes the changes.
const QString kSelection = QStringLiteral("/api/competitions/4/teams/9/selections");
const QString kAdd = QStringLiteral("/api/competitions/4/teams/9/selection");

// removal(31) ends in "/selection/31". An addition has no id in its path; it sends it in the body
// instead.
QString removal(qint64 playerId)
{
    return kAdd + QStringLiteral("/%1").arg(playerId);
}

// What the scripted answer says. The defaults describe an owner looking at an open selection in
// which only player 31 is selected. The byte arrays are pieces of JSON pasted in unescaped, so
// each must be valid JSON where it lands.
struct SelectionSpec
{
    bool owner = true;
    // Written as a number in the answer: 1 for an open selection, 0 for a closed one.
    qint64 open = 1;
    // The team's "lieu" member, written as given ("" leaves it out).
    QByteArray lieu = R"("lieu": "Plateau, Abidjan")";
    // A whole JSON value with its quotes, so that a test can write null in its place. The e-mail
    // works the same way.
    QByteArray telephone = R"("+225 07 00 11 22")";
    QByteArray email = R"("awa.diallo@kelza.test")";
    // The statut of players 31 to 34.
    QList<int> statuts = {1, 0, 0, 0};
};

// Team 9 of competition 4: four players, the first two with a post and an age.
QByteArray selectionJson(const SelectionSpec &spec = {})
{
    QByteArray players;
    for (int index = 0; index < spec.statuts.size(); ++index) {
        // A comma goes before every player but the first, told by the text being empty so far.
        if (!players.isEmpty())
            players += ",";
        // Ids start at 31 and the names carry them: index 1 gives id 32, "Nom32" and "Prénom32".
        const QByteArray id = QByteArray::number(31 + index);
        players +=
            R"({"id": )" + id + R"(, "nom": "Nom)" + id + R"(", "prenoms": "Prénom)" + id + R"(", "avatar": null)";
        // The index is the second digit of the age: player 31 is 20 and player 32 is 21. The
        // others have neither post nor age, which leaves their tiles without a subtitle.
        if (index < 2)
            players += R"(, "poste": "Milieu", "age": 2)" + QByteArray::number(index);
        players += R"(, "statut": )" + QByteArray::number(spec.statuts.at(index)) + "}";
    }
    QByteArray team = R"({"id": 9, "nom": "FC Lions", "logo": null)";
    // An empty spec drops the member altogether, which is a different case from "lieu": null or
    // "lieu": "".
    if (!spec.lieu.isEmpty())
        team += ", " + spec.lieu;
    // The manager is the same whether or not the reader owns the team; only "is_owner" tells the
    // two apart.
    return R"({"team": )" + team + R"(}, "responsable": {"id": 2, "nom": "Diallo", "prenoms": "Awa", "telephone": )" +
        spec.telephone + R"(, "email": )" + spec.email +
        R"(}, "competition": {"id": 4, "nom": "Coupe de la Lagune", "selection": )" + QByteArray::number(spec.open) +
        R"(}, "is_owner": )" + (spec.owner ? "true" : "false") + R"(, "joueurs": [)" + players + "]}";
}

// The opened page with its server, and lookups by player id. The lookups keep no pointers, because
// a reload may replace a tile.
struct Page
{
    ScreenFixture f;
    // Fixed when the page is built. A test that serves another answer later must keep the same
    // number of players, or loaded() never holds.
    int players = 0;

    explicit Page(const SelectionSpec &spec = {}, int width = 900)
        : players(int(spec.statuts.size()))
    {
        f.signIn(manager);
        // The account and the route are ready before start(), since the page reads the selection
        // as it opens.
        f.server.setRoute("GET", kSelection, ScriptedResponse::json(200, selectionJson(spec)));
        // The list of competitions lies beneath, so that a test can close this page.
        f.start(competitionScreensRoutes(), QStringLiteral("/competitions/4/teams/9/selection"),
                QStringLiteral("/competitions"), width);
    }

    // Null once the page is closed. Most helpers below use the result directly, so they need the
    // page open.
    CompetitionSelectionScreen *screen() const { return f.page<CompetitionSelectionScreen>(); }
    // The header and every player's tile shown.
    bool loaded() const
    {
        // For a team without players the tiles match at once, 0 against 0, and the header alone
        // shows that the answer is in.
        return screen() && !shown<QWidget>(*screen(), QStringLiteral("selectionHeader")).isEmpty() &&
            shown<PersonTile>(*screen()).size() == players;
    }

    int count(const QString &name) const { return int(shown<QWidget>(*screen(), name).size()); }

    bool showsText(const QString &text) const
    {
        // The whole text of a label must match, not a part of it.
        for (const QLabel *label : shown<QLabel>(*screen()))
            if (label->text() == text)
                return true;
        return false;
    }

    // The tile of the player, or null.
    PersonTile *tile(qint64 playerId) const
    {
        // Found by the "playerId" property, so the result does not depend on the order of the
        // tiles.
        for (PersonTile *tile : shown<PersonTile>(*screen()))
            if (tile->property("playerId").toLongLong() == playerId)
                return tile;
        return nullptr;
    }

    bool selected(qint64 playerId) const
    {
        PersonTile *shownTile = tile(playerId);
        // Selection is read from the tile's object name. A missing tile also gives false, so a
        // test that waits for a player to be unselected must check tile() too.
        return shownTile && shownTile->objectName() == QLatin1String("selectedPlayer");
    }

    QAbstractButton *toggle(qint64 playerId) const
    {
        PersonTile *shownTile = tile(playerId);
        // The search stays inside the player's own tile, as the other tiles have toggles of the
        // same name. Null means no tile or no button shown.
        const QList<QAbstractButton *> buttons = shownTile
            ? shown<QAbstractButton>(*shownTile, QStringLiteral("selectionToggle"))
            : QList<QAbstractButton *>();
        return buttons.isEmpty() ? nullptr : buttons.first();
    }

    void press(qint64 playerId) const
    {
        QAbstractButton *button = toggle(playerId);
        // On failure this returns from press() only: the test is marked as failed, but the caller
        // goes on to its next line.
        QVERIFY2(button, qPrintable(QString::number(playerId)));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QString snack() const { return snackText(screen()); }
};

} // namespace

class TestCompetitionSelectionScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // Only the owner of an open selection gets buttons; the owner of a closed one gets the
    // notice instead; everybody else sees the marks of the selected players.
    void rights_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<qint64>("open");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("marks");
        QTest::addColumn<bool>("notice");
        // One player of four is selected, yet the owner of an open selection sees no mark: the
        // four buttons take its place. The other rows show that single mark and no button.
        QTest::newRow("owner, open") << true << qint64(1) << 4 << 0 << false;
        QTest::newRow("owner, closed") << true << qint64(0) << 0 << 1 << true;
        QTest::newRow("another user, open") << false << qint64(1) << 0 << 1 << false;
        QTest::newRow("another user, closed") << false << qint64(0) << 0 << 1 << false;
    }

    void rights()
    {
        QFETCH(bool, owner);
        QFETCH(qint64, open);
        QFETCH(int, buttons);
        QFETCH(int, marks);
        QFETCH(bool, notice);
        SelectionSpec spec;
        spec.owner = owner;
        spec.open = open;
        Page page(spec);
        QTRY_VERIFY(page.loaded());
        QCOMPARE(page.count(QStringLiteral("selectionToggle")), buttons);
        QCOMPARE(page.count(QStringLiteral("selectedMark")), marks);
        // The notice is checked twice, by its widget and by its exact wording, and both must agree
        // with the expected value.
        QCOMPARE(page.count(QStringLiteral("closedNotice")) == 1, notice);
        QCOMPARE(
            page.showsText(QStringLiteral("La sélection est fermée : l'organisateur doit l'ouvrir pour la modifier.")),
            notice);
        // The badge follows the state of the selection alone and reads the same for the owner and
        // for other users.
        QCOMPARE(shown<StatusBadge>(*page.screen(), QStringLiteral("selectionState")).first()->label(),
                 open ? QStringLiteral("Sélection ouverte") : QStringLiteral("Sélection fermée"));
        // Tooltips are checked only where there are buttons, as toggle() gives null otherwise.
        // Player 31 starts selected and 32 does not, so the two show one wording each.
        if (buttons > 0) {
            QCOMPARE(page.toggle(31)->toolTip(), QStringLiteral("Retirer de la sélection"));
            QCOMPARE(page.toggle(32)->toolTip(), QStringLiteral("Sélectionner"));
        }
    }

    // The title waits for the answer; then the team, the manager and every player in the
    // server's order.
    void content()
    {
        Page page;
        // Read without waiting, while the answer is still out: "Équipe" stands in for the team's
        // name.
        QCOMPARE(page.screen()->title(), QStringLiteral("Sélection · Équipe"));
        QTRY_VERIFY(page.loaded());
        QCOMPARE(page.screen()->title(), QStringLiteral("Sélection · FC Lions"));
        QVERIFY(page.showsText(QStringLiteral("Adresse : Plateau, Abidjan")));
        QCOMPARE(shown<StatusBadge>(*page.screen(), QStringLiteral("competitionBadge")).first()->label(),
                 QStringLiteral("Coupe de la Lagune"));
        QCOMPARE(infoRowValue(*page.screen(), QStringLiteral("Nom")), QStringLiteral("Diallo Awa"));
        // Counted from the statuts 1, 0, 0, 0.
        QVERIFY(page.showsText(QStringLiteral("1 joueur(s) sélectionné(s) sur 4")));
        QStringList names;
        for (PersonTile *tile : shown<PersonTile>(*page.screen()))
            names.append(tile->findChild<QLabel *>(QStringLiteral("name"))->text());
        QCOMPARE(names, (QStringList{"Nom31 Prénom31", "Nom32 Prénom32", "Nom33 Prénom33", "Nom34 Prénom34"}));
        const QLabel *subtitle = page.tile(32)->findChild<QLabel *>(QStringLiteral("subtitle"));
        QVERIFY(subtitle);
        // Player 32 is the second in the list, hence the post and the age 21.
        QCOMPARE(subtitle->text(), QStringLiteral("Milieu | 21 ans"));
        // Without post and age the label is not made at all, rather than left empty.
        QVERIFY(!page.tile(33)->findChild<QLabel *>(QStringLiteral("subtitle")));
        QVERIFY(page.selected(31));
        QVERIFY(!page.selected(32));
    }

    void subtitle_data()
    {
        QTest::addColumn<QByteArray>("lieu");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("a place") << QByteArray(R"("lieu": "Cocody")") << QStringLiteral("Adresse : Cocody");
        // An empty place still counts as a place, so the prefix stays with nothing after it. Only
        // a missing or null one falls back to the competition's name.
        QTest::newRow("an empty place") << QByteArray(R"("lieu": "")") << QStringLiteral("Adresse : ");
        QTest::newRow("no place") << QByteArray() << QStringLiteral("Coupe de la Lagune");
        QTest::newRow("a null place") << QByteArray(R"("lieu": null)") << QStringLiteral("Coupe de la Lagune");
    }

    void subtitle()
    {
        QFETCH(QByteArray, lieu);
        QFETCH(QString, subtitle);
        SelectionSpec spec;
        spec.lieu = lieu;
        // No page is opened: the answer is parsed and handed straight to the function that makes
        // the subtitle.
        const TeamSelectionInfo info =
            TeamSelectionInfo::fromJson(boost::json::parse(selectionJson(spec).toStdString()).as_object());
        QCOMPARE(selection_hero::subtitle(info), subtitle);
    }

    // An addition accepted: the spinner while it runs, then the tile turns green, its button
    // reads "Retirer de la sélection" and the count goes up, without loading the selection again.
    void additionCounts()
    {
        Page page;
        QTRY_VERIFY(page.loaded());
        page.f.server.setRoute("POST", kAdd, ScriptedResponse::json(201, R"({"message": "Joueur sélectionné."})"));
        // -1 tells an observer that never ran from one that found no spinner.
        int spinnersWhileSent = -1;
        // The observer runs when the request reaches the server, before the answer is back, so it
        // sees the page in the middle of the change.
        page.f.server.setRequestObserver([&](const RecordedRequest &request) {
            if (request.path == kAdd)
                spinnersWhileSent = page.count(QStringLiteral("selectionSpinner"));
        });
        page.press(32);
        QTRY_VERIFY(page.selected(32));
        QCOMPARE(spinnersWhileSent, 1);
        // The body holds the player's id and nothing else.
        QCOMPARE(page.f.lastBody(kAdd), boost::json::value(boost::json::object{{"id_utilisateur", 32}}));
        QVERIFY(page.showsText(QStringLiteral("2 joueur(s) sélectionné(s) sur 4")));
        QCOMPARE(page.toggle(32)->toolTip(), QStringLiteral("Retirer de la sélection"));
        QCOMPARE(page.count(QStringLiteral("selectionSpinner")), 0);
        // The one request is the load from the opening: the new count of 2 was worked out on the
        // page.
        QCOMPARE(page.f.server.requestsTo(kSelection).size(), 1);
    }

    // A refused removal: the message in red, the tile still green with its button back.
    void refusedRemovalKeepsTheTile()
    {
        Page page;
        QTRY_VERIFY(page.loaded());
        page.f.server.setRoute(
            "DELETE", removal(31),
            ScriptedResponse::json(422, R"({"message": "La sélection est fermée : l'organisateur doit l'ouvrir."})"));
        page.press(31);
        QTRY_COMPARE(page.snack(), QStringLiteral("La sélection est fermée : l'organisateur doit l'ouvrir."));
        // The button is waited for apart from the message, since the tile may get it back a little
        // later.
        QTRY_VERIFY(page.toggle(31));
        QVERIFY(page.selected(31));
        QVERIFY(page.showsText(QStringLiteral("1 joueur(s) sélectionné(s) sur 4")));
        // The removal was sent once; a refusal is not tried again.
        QCOMPARE(page.f.server.requestsTo(removal(31)).size(), 1);
    }

    // The changes made here win over a reload through the error panel's retry; a pull drops them.
    void changesLastUntilAPull()
    {
        Page page;
        QTRY_VERIFY(page.loaded());
        page.f.server.setRoute("DELETE", removal(31), ScriptedResponse::json(200, R"({"message": "Retiré."})"));
        page.press(31);
        // The tile is asked for as well, because selected() is also false when there is no tile.
        QTRY_VERIFY(page.tile(31) && !page.selected(31));
        QVERIFY(page.showsText(QStringLiteral("0 joueur(s) sélectionné(s) sur 4")));

        // The pull fails: the error panel; its retry reloads the unchanged server answer.
        page.f.server.setRoute("GET", kSelection, ScriptedResponse::json(500, R"({"message": "Indisponible."})"));
        page.screen()->refreshAction()->trigger();
        // The view stays the same widget while its face changes, so this pointer serves the whole
        // test.
        auto *view = page.screen()->findChild<ui::AsyncView *>();
        QTRY_COMPARE(view->face(), ui::AsyncView::Face::Error);
        // The good answer is set only after the error face is seen, so that the failing one has
        // been used by the pull.
        page.f.server.setRoute("GET", kSelection, ScriptedResponse::json(200, selectionJson()));
        QAbstractButton *retry = buttonReading(*page.screen(), QStringLiteral("Réessayer"));
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        // Both conditions are needed: the tiles must be shown again and the view must have left
        // its error face.
        QTRY_VERIFY(page.loaded() && view->face() == ui::AsyncView::Face::Data);
        // The pull emptied the changes before it failed: the server's statut is back.
        QVERIFY(page.selected(31));

        // A change, then a retry after a failed reload: the change still wins.
        page.press(31);
        // The DELETE route set at the start still answers, so the removal succeeds a second time.
        QTRY_VERIFY(page.tile(31) && !page.selected(31));
        page.f.server.setRoute("GET", kSelection, ScriptedResponse::json(500, R"({"message": "Indisponible."})"));
        // Reads the selection again without the refresh action, so the changes made on the page
        // are not dropped as they are by a pull.
        page.f.container.invalidate(teamSelectionProvider(TeamSelectionKey{4, 9}));
        QTRY_COMPARE(view->face(), ui::AsyncView::Face::Error);
        page.f.server.setRoute("GET", kSelection, ScriptedResponse::json(200, selectionJson()));
        QTest::mouseClick(buttonReading(*page.screen(), QStringLiteral("Réessayer")), Qt::LeftButton);
        QTRY_VERIFY(page.loaded() && view->face() == ui::AsyncView::Face::Data);
        // The reloaded answer says that 31 is selected; the removal made here lies over it, and
        // the count stays at 0.
        QVERIFY(!page.selected(31));
        QVERIFY(page.showsText(QStringLiteral("0 joueur(s) sélectionné(s) sur 4")));

        // A pull that succeeds shows the server's statuts again.
        const qsizetype loads = page.f.server.requestsTo(kSelection).size();
        page.screen()->refreshAction()->trigger();
        // The server must have received the pull's own request before the tile is judged.
        QTRY_COMPARE(page.f.server.requestsTo(kSelection).size(), loads + 1);
        QTRY_VERIFY(page.selected(31));
        QVERIFY(page.showsText(QStringLiteral("1 joueur(s) sélectionné(s) sur 4")));
    }

    // The manager's telephone and e-mail go to the opener as "tel:" and "mailto:" addresses,
    // their text percent-encoded; a missing one reads "—" and has no link.
    void contactLinks()
    {
        SelectionSpec spec;
        // The space and the "?" are there on purpose: left as they are, "?cc=x" would be read as
        // the query of the "mailto:" address and add a recipient.
        spec.email = R"("awa diallo@kelza.test?cc=x")";
        Page page(spec);
        QTRY_VERIFY(page.loaded());
        QList<QUrl> opened;
        // Takes the place of the real opener, so that no telephone or mail application starts
        // during the test. The addresses are kept for the checks below.
        page.screen()->setUrlOpener([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QTest::mouseClick(shown<QAbstractButton>(*page.screen(), QStringLiteral("telephoneLink")).first(),
                          Qt::LeftButton);
        QTest::mouseClick(shown<QAbstractButton>(*page.screen(), QStringLiteral("emailLink")).first(), Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).scheme(), QStringLiteral("tel"));
        QCOMPARE(opened.at(0).path(), QStringLiteral("+225 07 00 11 22"));
        QCOMPARE(opened.at(1).scheme(), QStringLiteral("mailto"));
        // path() gives the decoded text back, so the whole value, "?" included, must be found in
        // the path.
        QCOMPARE(opened.at(1).path(), QStringLiteral("awa diallo@kelza.test?cc=x"));
        // Had the "?" gone in unencoded, this address would have a query.
        QVERIFY(!opened.at(1).hasQuery());

        SelectionSpec none;
        // The two ways of being missing are mixed, null for the telephone and an empty string for
        // the e-mail; both must read the same.
        none.telephone = "null";
        none.email = R"("")";
        Page bare(none);
        QTRY_VERIFY(bare.loaded());
        QCOMPARE(infoRowValue(*bare.screen(), QStringLiteral("Téléphone")), QStringLiteral("—"));
        QCOMPARE(infoRowValue(*bare.screen(), QStringLiteral("Email")), QStringLiteral("—"));
        QVERIFY(shown<QAbstractButton>(*bare.screen(), QStringLiteral("telephoneLink")).isEmpty());
        QVERIFY(shown<QAbstractButton>(*bare.screen(), QStringLiteral("emailLink")).isEmpty());
    }

    // A team without players: the empty panel under the count.
    void withoutPlayers()
    {
        SelectionSpec spec;
        // No statuts means an empty "joueurs" array, and Page then expects no tiles.
        spec.statuts = {};
        Page page(spec);
        QTRY_VERIFY(page.loaded());
        QVERIFY(page.showsText(QStringLiteral("0 joueur(s) sélectionné(s) sur 0")));
        QVERIFY(page.showsText(QStringLiteral("Aucun joueur")));
        QVERIFY(page.showsText(QStringLiteral("Cette équipe n'a pas encore de joueurs.")));
    }

    // The page closed while a change is under way: the answer touches nothing.
    void closedWhileAChangeRuns()
    {
        Page page;
        QTRY_VERIFY(page.loaded());
        page.f.server.setRoute("POST", kAdd, ScriptedResponse::json(201, R"({"message": "Joueur sélectionné."})"));
        bool answered = false;
        page.f.server.setAnswerObserver([&](const RecordedRequest &request) { answered |= request.path == kAdd; });
        page.f.server.setRequestObserver([&](const RecordedRequest &request) {
            // Closes the page between the request and its answer. Other requests pass through this
            // observer too, hence the test on the path.
            if (request.path == kAdd)
                Navigation(page.f.container).pop();
        });
        page.press(32);
        // The answer must have been sent before the test ends, or it would never meet the closed
        // page.
        QTRY_VERIFY(answered);
        QTRY_VERIFY(!page.screen());
    }

    void reloadKeepsWhatDidNotChange_data()
    {
        QTest::addColumn<QList<int>>("statuts");
        QTest::addColumn<qint64>("open");
        QTest::addColumn<QByteArray>("telephone");
        QTest::addColumn<bool>("heroKept");
        QTest::addColumn<bool>("managerKept");
        QTest::addColumn<QList<int>>("keptTiles");
        const QByteArray phone = R"("+225 07 00 11 22")";
        // The last column lists the players whose tile must be the very same widget after the
        // reload. An unchanged answer keeps all four, as well as the header and the manager's
        // card.
        QTest::newRow("nothing changed") << QList<int>{1, 0, 0, 0} << qint64(1) << phone << true << true
                                         << QList<int>{31, 32, 33, 34};
        // Only 32 goes from 0 to 1, so only its tile is made again.
        QTest::newRow("a player selected")
            << QList<int>{1, 1, 0, 0} << qint64(1) << phone << true << true << QList<int>{31, 33, 34};
        // The telephone is shown on the manager's card alone, so the header and the tiles stay.
        QTest::newRow("the manager's telephone")
            << QList<int>{1, 0, 0, 0} << qint64(1) << QByteArray(R"("+225 01 02 03 04")") << true << false
            << QList<int>{31, 32, 33, 34};
        // The buttons go from every tile.
        QTest::newRow("the selection closed")
            << QList<int>{1, 0, 0, 0} << qint64(0) << phone << false << true << QList<int>();
    }

    // Read again, the top of the page (the header, the manager's card) and the players' tiles
    // are made again only where what they show changed.
    void reloadKeepsWhatDidNotChange()
    {
        QFETCH(QList<int>, statuts);
        QFETCH(qint64, open);
        QFETCH(QByteArray, telephone);
        QFETCH(bool, heroKept);
        QFETCH(bool, managerKept);
        QFETCH(QList<int>, keptTiles);
        Page page;
        QTRY_VERIFY(page.loaded());
        QTRY_VERIFY(page.tile(31) && page.tile(34));
        // A QPointer turns null when its widget is destroyed, so its truth value tells later
        // whether the first header and card survived.
        const QPointer<QWidget> hero = page.screen()->findChild<QWidget *>(QStringLiteral("selectionHeader"));
        const QPointer<QWidget> manager = page.screen()->findChild<QWidget *>(QStringLiteral("managerCard"));
        QHash<int, QPointer<PersonTile>> tiles;
        for (int id = 31; id <= 34; ++id)
            tiles.insert(id, page.tile(id));

        SelectionSpec spec;
        spec.statuts = statuts;
        spec.open = open;
        spec.telephone = telephone;
        page.f.server.setRoute("GET", kSelection, ScriptedResponse::json(200, selectionJson(spec)));
        page.f.container.invalidate(teamSelectionProvider(TeamSelectionKey{4, 9}));
        const TeamSelectionKey key{4, 9};
        // Two requests, the opening's and this one, and a provider no longer loading: the new
        // answer has reached the provider.
        QTRY_VERIFY(page.f.server.requestsTo(kSelection).size() == 2 &&
                    !page.f.container.read(teamSelectionProvider(key)).isLoading());
        // Lets the page take in the new value first. A widget expected to stay would pass the next
        // check at once, even before the page had reacted.
        QCoreApplication::processEvents();
        QTRY_COMPARE(bool(hero), heroKept);
        QTRY_COMPARE(bool(manager), managerKept);
        // Exactly one of each, so a new header or card has replaced the old one and not been added
        // beside it.
        QCOMPARE(page.screen()->findChildren<QWidget *>(QStringLiteral("selectionHeader")).size(), 1);
        QCOMPARE(page.screen()->findChildren<QWidget *>(QStringLiteral("managerCard")).size(), 1);
        QTRY_VERIFY(page.tile(31) && page.tile(34));
        // Compares addresses: an equal pointer means the tile was kept. This must agree with the
        // expected list both ways, so a needless rebuild fails as much as a missed one.
        for (int id = 31; id <= 34; ++id)
            QCOMPARE(page.tile(id) == tiles.value(id), keptTiles.contains(id));
        QCOMPARE(page.selected(32), statuts.at(1) == 1);
        // mid() takes off the quotes of the JSON value, leaving the number as the button shows it.
        // A card wrongly kept would still show the old number.
        QVERIFY(buttonReading(*page.screen(), QString::fromUtf8(telephone.mid(1, telephone.size() - 2))));
    }

    void rendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("owner");
        // Every theme is combined with every width and both kinds of user; the row's name holds
        // all three, so each is unique.
        for (const bool dark : {false, true})
            for (const int width : test::kRenderWidths)
                for (const bool owner : {true, false})
                    QTest::addRow("%s %d %s", dark ? "dark" : "light", width, owner ? "owner" : "visitor")
                        << dark << width << owner;
    }

    // Every text readable: the owner's open selection with a change under way, another
    // user's closed one.
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(bool, owner);
        // Set before the page is built, and without a transition, so that the texts are not
        // measured in colours halfway between two themes.
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        SelectionSpec spec;
        spec.owner = owner;
        spec.open = owner ? 1 : 0;
        // Five players, the first and third selected, so that both looks of a tile are measured.
        spec.statuts = {1, 0, 1, 0, 0};
        Page page(spec, width);
        QTRY_VERIFY(page.loaded());
        QCoreApplication::processEvents();
        const QString scene = QStringLiteral("selection-%1-%2-%3")
                                  .arg(owner ? "owner" : "visitor")
                                  .arg(width)
                                  .arg(dark ? "dark" : "light");
        const QList<TextContrast> measures = measureTexts(scene, &page.f.window);
        // The light theme is put back before the first check: a failed check leaves the function
        // at once, and the dark theme would stay for the tests that follow.
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
        QVERIFY(!measures.isEmpty());
        const QStringList failures = contrastFailures(measures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        // Pictures are saved only when this variable names a folder; otherwise the test ends with
        // the contrast checks.
        if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
            // The theme was put back to light after the measures, so it is set again for the
            // picture.
            ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                        ui::ThemeManager::Transition::Immediate);
            QDir().mkpath(folder);
            // A taller window brings more of the page into the picture; the events are then run so
            // that the new layout is in place before it is drawn.
            page.f.window.resize(width, 1300);
            QCoreApplication::processEvents();
            QVERIFY(render(&page.f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
            ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
        }
    }
};

KELZA_TEST_MAIN(TestCompetitionSelectionScreen)
#include "tst_competition_selection_screen.moc"
