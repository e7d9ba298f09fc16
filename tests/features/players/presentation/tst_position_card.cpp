/*
 * Drives a PositionCard against a scripted HTTP server and checks what it shows, what it sends
 * when saved and how it reacts to replies. Before each test, init() builds a new fixture with
 * default routes; a test may override a route, then calls makeCard(), reaches the card's widgets
 * by object name through field(), and reads the outcome from posts() and snack(). Replies arrive
 * through the event loop, so results that depend on them are awaited with the QTRY macros. The
 * card uses the fixture's container, so it has to be destroyed before the fixture.
 */
#include "features/players/application/players_providers.h"
#include "features/players/presentation/position_card.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "profile_setup.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/scaled_down_label.h"
#include "shared/widgets/stat_tile.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <boost/json/serialize.hpp>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// The list is read with GET and a membership is saved with POST on this one path, so a plain
// request count for it mixes both; posts() filters by method.
const QString kMembers = QStringLiteral("/api/teams/3/members");

// The text must hold a JSON object, as as_object() accepts no other kind of value.
PlayerPosition positionOf(const QByteArray &json)
{
    return PlayerPosition::fromJson(json::parseJson(json).as_object());
}

// The ids tie in with the routes set in init(): user 5 and team 3. The shirt number and the weight
// are JSON integers here, yet the card shows the weight as "75.0" and sends the number back as the
// string "9".
const QByteArray kFullPosition =
    R"({"id":11,"id_utilisateur":5,"id_equipe":3,"poste":"Attaquant","categorie":"Senior","type":"Joueurs",
        "pied_fort":"Droit","numero_de_maillot":9,"taille":1.8,"poids":75,"nationalite":"Ivoirienne",
        "team":{"nom":"AS Lagune"}})";

// Lists the keys in stored order, which for a parsed object is the order of the text. Comparing
// two such lists therefore checks key order, which comparing the objects does not.
QStringList keysOf(const boost::json::object &object)
{
    QStringList keys;
    for (const auto &entry : object)
        keys.append(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())));
    return keys;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot whose name ends
// in _data supplies the rows for its namesake, and init() and cleanup() run around each row, so no
// card or recorded request carries over from one row to the next.
class TestPositionCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }
    void init();
    void cleanup();

    void fieldsShowTheMembership();
    void choicesKeepAnUnknownStoredValue();
    void saveBody_data();
    void saveBody();
    void unreadableMeasureSendsNothing_data();
    void unreadableMeasureSendsNothing();
    void savedShowsTheSnackAndReloadsTheUserAndMembers();
    void refusedShowsTheMessageAndKeepsTheValues();
    void refusedFieldShowsUnderIt();
    void doubleClickSendsOneRequest();
    void enterInAFieldSaves();
    void readOnlyCardHasNoSaveButton();
    void teamStatisticsOnlyWithALoadedTeam_data();
    void teamStatisticsOnlyWithALoadedTeam();
    void teamReloadRebuildsOnlyChangedStatistics_data();
    void teamReloadRebuildsOnlyChangedStatistics();
    void pairsSideBySideFrom420();
    void laterMembershipKeepsTheTypedValues();
    void teamRowOpensTheTeam();

private:
    // The returned card stays owned by m_card, and a second call in the same test destroys the
    // first card.
    PositionCard *makeCard(const QByteArray &position, bool canEdit = true, int width = 700);
    // Looks the child up by object name and type and gives null when either does not match, so the
    // names set in the card and those used here must change together. Asking for QWidget finds a
    // field of either kind.
    template<typename W>
    W *field(const char *name) const
    {
        return m_card->findChild<W *>(QString::fromLatin1(name));
    }
    // Builds a new list from the server's record on each call, so it can be polled inside
    // QTRY_COMPARE until the request has arrived.
    QList<test::RecordedRequest> posts() const
    {
        QList<test::RecordedRequest> found;
        for (const test::RecordedRequest &request : m_f->server.requestsTo(kMembers))
            if (request.method == "POST")
                found.append(request);
        return found;
    }
    // Gives an empty string while no bar is up, which lets a test poll for a message without
    // checking for null first.
    QString snack() const
    {
        ui::SnackBar *bar = ui::SnackBarHost::of(m_card.get())->current();
        return bar ? bar->message() : QString();
    }

    std::shared_ptr<test::TeamsFeed> m_teams;
    // Declared before m_card because members are destroyed in reverse order: the card goes first,
    // while the container it was given still exists.
    std::unique_ptr<test::ScreenFixture> m_f;
    std::unique_ptr<PositionCard> m_card;
};

// Sets the replies for a save that succeeds. A test that needs another reply sets the same method
// and path again before the request is made.
void TestPositionCard::init()
{
    m_teams = std::make_shared<test::TeamsFeed>();
    m_f = test::profileFixture(m_teams);
    m_f->server.setRoute("GET", QStringLiteral("/api/teams/3"),
                         ScriptedResponse::json(200, R"({"id":3,"id_utilisateur":2,"nom":"AS Lagune",
                             "statistics":{"wins":7,"draws":2,"defeats":3}})"));
    m_f->server.setRoute("POST", kMembers, ScriptedResponse::json(200, R"({"message":"Membre mis à jour."})"));
    m_f->server.setRoute("GET", kMembers, ScriptedResponse::json(200, "[]"));
    m_f->server.setRoute("GET", QStringLiteral("/api/users/5"), ScriptedResponse::json(200, R"({"id":5})"));
}

// The order matters. The snack bar host is looked up through the card, so the bar is hidden while
// the card exists, and the fixture goes last because the card works on its container. The null
// check covers a test that stops before it has made a card.
void TestPositionCard::cleanup()
{
    if (m_card)
        ui::SnackBarHost::of(m_card.get())->hideCurrent();
    m_card.reset();
    // Carries out pending deleteLater() calls for all objects now, so that none of them outlives
    // the fixture reset in the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f.reset();
}

PositionCard *TestPositionCard::makeCard(const QByteArray &position, bool canEdit, int width)
{
    m_card = std::make_unique<PositionCard>(m_f->container, positionOf(position), canEdit);
    m_card->resize(width, 700);
    m_card->show();
    return m_card.get();
}

// Whole and fractional measures share one format: the stored 1.8 reads "1.8", while the stored
// integer 75 reads "75.0".
void TestPositionCard::fieldsShowTheMembership()
{
    makeCard(kFullPosition);
    QCOMPARE(field<ui::DropDown>("typeField")->currentValue().toString(), QStringLiteral("Joueurs"));
    QCOMPARE(field<ui::DropDown>("posteField")->currentValue().toString(), QStringLiteral("Attaquant"));
    QCOMPARE(field<ui::DropDown>("categorieField")->currentValue().toString(), QStringLiteral("Senior"));
    QCOMPARE(field<ui::TextField>("piedField")->text(), QStringLiteral("Droit"));
    QCOMPARE(field<ui::TextField>("maillotField")->text(), QStringLiteral("9"));
    // Measures in their standard real text.
    QCOMPARE(field<ui::TextField>("tailleField")->text(), QStringLiteral("1.8"));
    QCOMPARE(field<ui::TextField>("poidsField")->text(), QStringLiteral("75.0"));
    QCOMPARE(field<ui::TextField>("nationaliteField")->text(), QStringLiteral("Ivoirienne"));
    QVERIFY(test::shownTexts(*m_card).contains(QStringLiteral("AS Lagune")));
    QVERIFY(test::shownTexts(*m_card).contains(QStringLiteral("Informations du membre")));
}

// A stored value outside the fixed choices is added as the last entry and selected, so opening and
// saving the card does not replace it. "Cadet" is a known category and leaves the list at 8
// entries, the dash and seven categories; "U17" makes it 9.
void TestPositionCard::choicesKeepAnUnknownStoredValue()
{
    makeCard(R"({"id":11,"id_utilisateur":5,"id_equipe":3,"poste":"Ailier droit","categorie":"U17","type":"Staff"})");
    const auto *posts = field<ui::DropDown>("posteField");
    QCOMPARE(posts->count(), int(football_constants::allPositions().size()) + 1);
    QCOMPARE(posts->currentIndex(), posts->count() - 1);
    QCOMPARE(posts->currentValue().toString(), QStringLiteral("Ailier droit"));
    const auto *types = field<ui::DropDown>("typeField");
    QCOMPARE(types->count(), 6);
    QCOMPARE(types->currentValue().toString(), QStringLiteral("Staff"));
    const auto *categories = field<ui::DropDown>("categorieField");
    QCOMPARE(categories->count(), 9); // "—", the seven categories, the stored one
    QCOMPARE(categories->currentValue().toString(), QStringLiteral("U17"));
    QCOMPARE(PositionCard::categoryChoices(QStringLiteral("Cadet")).size(), 8);
    QCOMPARE(PositionCard::postChoices(std::nullopt).size(), 51);
}

// The expected text is compared key by key in order as well as by value, so its keys must stand in
// the order the card writes them. The team id is in the request path and not in the body.
void TestPositionCard::saveBody_data()
{
    QTest::addColumn<QByteArray>("position");
    QTest::addColumn<QString>("taille");
    QTest::addColumn<QString>("poids");
    QTest::addColumn<bool>("chooseNoCategory");
    QTest::addColumn<QByteArray>("expected");

    // Measures accept a comma as decimal mark and surrounding spaces: "1,82" is sent as the number
    // 1.82 and " 75 " as 75.0.
    QTest::newRow("decimal comma") << kFullPosition << "1,82"
                                   << " 75 " << false
                                   << QByteArray(R"({"id_utilisateur":5,"poste":"Attaquant","categorie":"Senior",
        "type":"Joueurs","pied_fort":"Droit","numero_de_maillot":"9","taille":1.82,"poids":75.0,
        "nationalite":"Ivoirienne"})");
    // A field with only a space counts as empty, just like "", and both send an explicit null
    // rather than leaving the key out.
    QTest::newRow("empty height and weight")
        << kFullPosition << " "
        << "" << false << QByteArray(R"({"id_utilisateur":5,"poste":"Attaquant","categorie":"Senior","type":"Joueurs",
        "pied_fort":"Droit","numero_de_maillot":"9","taille":null,"poids":null,"nationalite":"Ivoirienne"})");
    // Missing values are treated in three ways: the post falls back to "Joueur", the text fields
    // are sent as "" and the measures as null, while type and category are left out altogether.
    QTest::newRow("no post, no category")
        << QByteArray(R"({"id":11,"id_utilisateur":5,"id_equipe":3})") << ""
        << "" << false << QByteArray(R"({"id_utilisateur":5,"poste":"Joueur","pied_fort":"","numero_de_maillot":"",
        "taille":null,"poids":null,"nationalite":""})");
    // Choosing the dash, entry 0 of the list, drops the "categorie" key even though "Senior" was
    // stored.
    QTest::newRow("dash category") << kFullPosition << "1.8"
                                   << "75" << true
                                   << QByteArray(R"({"id_utilisateur":5,"poste":"Attaquant","type":"Joueurs",
        "pied_fort":"Droit","numero_de_maillot":"9","taille":1.8,"poids":75.0,"nationalite":"Ivoirienne"})");
}

void TestPositionCard::saveBody()
{
    QFETCH(QByteArray, position);
    QFETCH(QString, taille);
    QFETCH(QString, poids);
    QFETCH(bool, chooseNoCategory);
    QFETCH(QByteArray, expected);
    makeCard(position);
    field<ui::TextField>("tailleField")->setText(taille);
    field<ui::TextField>("poidsField")->setText(poids);
    if (chooseNoCategory)
        field<ui::DropDown>("categorieField")->setCurrentIndex(0);
    QTest::mouseClick(field<QPushButton>("savePosition"), Qt::LeftButton);
    QTRY_COMPARE(posts().size(), 1);
    const boost::json::object sent = posts().first().jsonBody().as_object();
    const boost::json::object want = json::parseJson(expected).as_object();
    // Boost.JSON ignores key order when it compares objects, so the order is checked separately
    // here. This also names the differing key when one is missing or extra.
    QCOMPARE(keysOf(sent), keysOf(want));
    // In Boost.JSON an integer never equals a double, which is why the expected bodies say 75.0
    // and not 75.
    QVERIFY2(sent == want, boost::json::serialize(sent).c_str());
}

// An unreadable height or weight would erase the stored one while the save is reported:
// its field says so, nothing is sent, and the corrected value is.
void TestPositionCard::unreadableMeasureSendsNothing_data()
{
    QTest::addColumn<QString>("taille");
    QTest::addColumn<QString>("poids");
    // An empty text in either error column means that field must show no error.
    QTest::addColumn<QString>("heightError");
    QTest::addColumn<QString>("weightError");
    QTest::newRow("unit inside the height") << "1m82"
                                            << "75" << PositionCard::kInvalidHeight << QString();
    QTest::newRow("words for the weight") << "1.82"
                                          << "75 kg" << QString() << PositionCard::kInvalidWeight;
    QTest::newRow("both") << "grand"
                          << "lourd" << PositionCard::kInvalidHeight << PositionCard::kInvalidWeight;
}

void TestPositionCard::unreadableMeasureSendsNothing()
{
    QFETCH(QString, taille);
    QFETCH(QString, poids);
    QFETCH(QString, heightError);
    QFETCH(QString, weightError);
    makeCard(kFullPosition);
    auto *height = field<ui::TextField>("tailleField");
    auto *weight = field<ui::TextField>("poidsField");
    height->setText(taille);
    weight->setText(poids);

    QTest::mouseClick(field<QPushButton>("savePosition"), Qt::LeftButton);
    QCOMPARE(height->errorText(), heightError);
    QCOMPARE(weight->errorText(), weightError);
    // Focus goes to the first field in error: the height when it is wrong, even if the weight is
    // too, otherwise the weight. focusWidget() remembers the focused child even when the window is
    // not active.
    QCOMPARE(m_card->focusWidget(), (heightError.isEmpty() ? weight : height)->lineEdit());
    QVERIFY(!m_card->isSaving());
    // Absence cannot be polled for, so the event loop runs for a moment to give a wrongly sent
    // request time to arrive.
    QTest::qWait(20);
    QVERIFY(posts().isEmpty());

    // The second attempt mixes a corrected value with an emptied one. The single POST found
    // afterwards also proves that the first click sent nothing.
    height->setText(QStringLiteral("1,82"));
    weight->setText(QString());
    QTest::mouseClick(field<QPushButton>("savePosition"), Qt::LeftButton);
    QVERIFY(!height->hasError() && !weight->hasError());
    QTRY_COMPARE(posts().size(), 1);
    const boost::json::object sent = posts().first().jsonBody().as_object();
    QCOMPARE(sent.at("taille").as_double(), 1.82);
    QVERIFY(sent.at("poids").is_null());
    QTRY_COMPARE(snack(), PositionCard::kSavedMessage);
}

void TestPositionCard::savedShowsTheSnackAndReloadsTheUserAndMembers()
{
    // Both subscriptions are held in locals until the test ends, so the two providers still have
    // listeners when the save reloads them.
    auto user = m_f->container.listen(userDetailProvider(5), [](const AsyncValue<PlayerUser> &) {});
    auto members = m_f->container.listen(teamMembersProvider(3), [](const AsyncValue<QList<TeamMember>> &) {});
    // The first loads are awaited before the card is saved, so the later counts show what the save
    // added: the user goes from one request to two.
    QTRY_COMPARE(m_f->server.requestsTo(QStringLiteral("/api/users/5")).size(), 1);
    QTRY_VERIFY(!m_f->container.read(teamMembersProvider(3)).isLoading());
    makeCard(kFullPosition);
    QTest::mouseClick(field<QPushButton>("savePosition"), Qt::LeftButton);
    // Checked straight after the click, with no waiting: the card enters its saving state within
    // the click itself.
    QVERIFY(m_card->isSaving());
    QTRY_COMPARE(snack(), PositionCard::kSavedMessage);
    QVERIFY(!ui::SnackBarHost::of(m_card.get())->current()->isError());
    QVERIFY(!m_card->isSaving());
    QTRY_COMPARE(m_f->server.requestsTo(QStringLiteral("/api/users/5")).size(), 2);
    QTRY_COMPARE(m_f->server.requestsTo(kMembers).size(), 3); // read, saved, read again
    QTRY_VERIFY(!m_f->container.read(teamMembersProvider(3)).isLoading());
}

// This refusal has a message but no "errors" object, so its text goes to the snack bar as an error
// instead of under a field.
void TestPositionCard::refusedShowsTheMessageAndKeepsTheValues()
{
    m_f->server.setRoute("POST", kMembers, ScriptedResponse::json(422, R"({"message":"Le poste est requis."})"));
    makeCard(kFullPosition);
    field<ui::TextField>("nationaliteField")->setText(QStringLiteral("Malienne"));
    QTest::mouseClick(field<QPushButton>("savePosition"), Qt::LeftButton);
    QTRY_COMPARE(snack(), QStringLiteral("Le poste est requis."));
    QVERIFY(ui::SnackBarHost::of(m_card.get())->current()->isError());
    QCOMPARE(field<ui::TextField>("nationaliteField")->text(), QStringLiteral("Malienne"));
    QVERIFY(field<QPushButton>("savePosition")->isEnabled());
    QVERIFY(!m_card->isSaving());
    // Still edited: the page asks before it is left.
    QVERIFY(m_card->isChanged());
}

// A refusal naming a field goes under it; the card counts as changed until saved.
void TestPositionCard::refusedFieldShowsUnderIt()
{
    // The first POST gets the refusal and the second the success, so one card goes through both.
    m_f->server.setRouteSequence(
        "POST", kMembers,
        {ScriptedResponse::json(422, R"({"message":"Ce champ ne doit pas dépasser 1000 caractères.",
            "errors":{"nationalite":["Ce champ ne doit pas dépasser 1000 caractères."]}})"),
         ScriptedResponse::json(201, R"({"message":"Membre ajouté."})")});
    makeCard(kFullPosition);
    QVERIFY(!m_card->isChanged());
    field<ui::TextField>("nationaliteField")->setText(QStringLiteral("Malienne"));
    QVERIFY(m_card->isChanged());
    QTest::mouseClick(field<QPushButton>("savePosition"), Qt::LeftButton);
    QTRY_VERIFY(!m_card->isSaving());
    QCOMPARE(field<ui::TextField>("nationaliteField")->errorText(),
             QStringLiteral("Ce champ ne doit pas dépasser 1000 caractères."));
    // With the message already under its field, no snack bar repeats it.
    QVERIFY(!ui::SnackBarHost::of(m_card.get())->current());
    QTest::mouseClick(field<QPushButton>("savePosition"), Qt::LeftButton);
    // The snack text is the card's own: this reply says "Membre ajouté." and the default one
    // "Membre mis à jour.", yet both end in the same saved message. A 201 counts as success just
    // like a 200.
    QTRY_COMPARE(snack(), PositionCard::kSavedMessage);
    QVERIFY(!field<ui::TextField>("nationaliteField")->hasError());
    QVERIFY(!m_card->isChanged());
}

// The second click finds the button disabled by the save in progress. The POSTs are counted only
// after the saved message, and by then the button is usable again.
void TestPositionCard::doubleClickSendsOneRequest()
{
    makeCard(kFullPosition);
    auto *save = field<QPushButton>("savePosition");
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!save->isEnabled());
    QTRY_COMPARE(snack(), PositionCard::kSavedMessage);
    QCOMPARE(posts().size(), 1);
    QVERIFY(save->isEnabled());
}

void TestPositionCard::enterInAFieldSaves()
{
    makeCard(kFullPosition);
    // The key goes to the inner line edit, since that is the widget that takes the typing.
    QTest::keyClick(field<ui::TextField>("poidsField")->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(posts().size(), 1);
    QTRY_COMPARE(snack(), PositionCard::kSavedMessage);
}

// Read-only disables the fields but leaves their values readable, and setCanEdit() switches the
// same card back without building it again.
void TestPositionCard::readOnlyCardHasNoSaveButton()
{
    makeCard(kFullPosition, false);
    for (const char *name : {"typeField", "posteField", "piedField", "maillotField", "categorieField", "tailleField",
                             "poidsField", "nationaliteField"})
        QVERIFY2(!field<QWidget>(name)->isEnabled(), name);
    // isVisibleTo() asks whether the button would show whenever the card does, so the answer
    // depends on the button's own state and not on the window's.
    QVERIFY(!field<QPushButton>("savePosition")->isVisibleTo(m_card.get()));
    QCOMPARE(field<ui::TextField>("piedField")->text(), QStringLiteral("Droit"));
    m_card->setCanEdit(true);
    QVERIFY(field<QWidget>("piedField")->isEnabled());
    QVERIFY(field<QPushButton>("savePosition")->isVisibleTo(m_card.get()));
}

// The section needs both a successful reply and a "statistics" object in it; a loaded team without
// figures counts the same as a failed load.
void TestPositionCard::teamStatisticsOnlyWithALoadedTeam_data()
{
    QTest::addColumn<ScriptedResponse>("team");
    QTest::addColumn<bool>("shown");
    QTest::newRow("statistics") << ScriptedResponse::json(200, R"({"id":3,"nom":"AS Lagune",
        "statistics":{"wins":7,"draws":2,"defeats":3}})")
                                << true;
    QTest::newRow("no statistics") << ScriptedResponse::json(200, R"({"id":3,"nom":"AS Lagune"})") << false;
    QTest::newRow("failed") << ScriptedResponse::json(500, R"({"message":"Panne."})") << false;
}

void TestPositionCard::teamStatisticsOnlyWithALoadedTeam()
{
    QFETCH(ScriptedResponse, team);
    QFETCH(bool, shown);
    m_f->server.setRoute("GET", QStringLiteral("/api/teams/3"), team);
    makeCard(kFullPosition);
    // Loading must have ended first. Otherwise the rows that expect no section would pass at once,
    // simply because no reply had come yet.
    QTRY_VERIFY(!m_f->container.read(teamDetailProvider(3)).isLoading());
    QTRY_COMPARE(m_card->findChild<QWidget *>(QStringLiteral("teamStatistics")) != nullptr, shown);
    if (shown) {
        QTRY_VERIFY(m_card->findChild<QWidget *>(QStringLiteral("teamStatistics"))->isVisible());
        auto *section = m_card->findChild<QWidget *>(QStringLiteral("teamStatistics"));
        QStringList texts = test::shownTexts(*section);
        // Tile figures are read from each tile's value label and added to the texts, so titles and
        // figures can be checked in one list.
        for (const StatTile *tile : section->findChildren<StatTile *>())
            texts.append(tile->valueLabel()->text());
        QVERIFY(texts.contains(QStringLiteral("Statistiques de l'équipe")));
        for (const char *text : {"Victoires", "7", "Nuls", "2", "Défaites", "3"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    }
    // The membership can be saved either way.
    QTest::mouseClick(field<QPushButton>("savePosition"), Qt::LeftButton);
    QTRY_COMPARE(snack(), PositionCard::kSavedMessage);
}

void TestPositionCard::teamReloadRebuildsOnlyChangedStatistics_data()
{
    QTest::addColumn<QByteArray>("team");
    QTest::addColumn<QString>("wins"); // shown after the reload; empty: no statistics
    QTest::addColumn<bool>("kept");
    // Only the team's name differs from the first load, so the section must remain the very same
    // widget.
    QTest::newRow("same figures") << QByteArray(R"({"id":3,"nom":"AS Lagune FC",
        "statistics":{"wins":7,"draws":2,"defeats":3}})")
                                  << u"7"_qs << true;
    QTest::newRow("one more win") << QByteArray(R"({"id":3,"nom":"AS Lagune",
        "statistics":{"wins":8,"draws":2,"defeats":3}})")
                                  << u"8"_qs << false;
    QTest::newRow("figures gone") << QByteArray(R"({"id":3,"nom":"AS Lagune"})") << QString() << false;
}

// A reload of the team keeps the statistics as they are while their figures stay.
void TestPositionCard::teamReloadRebuildsOnlyChangedStatistics()
{
    QFETCH(QByteArray, team);
    QFETCH(QString, wins);
    QFETCH(bool, kept);
    makeCard(kFullPosition);
    QTRY_VERIFY(m_card->findChild<QWidget *>(QStringLiteral("teamStatistics")));
    // A QPointer turns null when its widget is destroyed, so it tells a kept section from a
    // rebuilt one without ever using a stale address.
    const QPointer<QWidget> before = m_card->findChild<QWidget *>(QStringLiteral("teamStatistics"));
    // Changed only once the first statistics are on screen, so the original figures come from the
    // first load and these from the reload started by invalidate().
    m_f->server.setRoute("GET", QStringLiteral("/api/teams/3"), ScriptedResponse::json(200, team));
    m_f->container.invalidate(teamDetailProvider(3));
    QTRY_COMPARE(m_f->server.requestsTo(QStringLiteral("/api/teams/3")).size(), 2);
    QTRY_VERIFY(!m_f->container.read(teamDetailProvider(3)).isLoading());
    // A section dropped with deleteLater() would still exist here and keep the pointer set, so
    // pending deletions are carried out before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(bool(before), kept);
    auto *section = m_card->findChild<QWidget *>(QStringLiteral("teamStatistics"));
    QCOMPARE(section != nullptr, !wins.isEmpty());
    if (!section)
        return;
    // For rebuilt statistics the old pointer is null by now and the new section is not, so the two
    // differ as expected.
    QCOMPARE(section == before, kept);
    QStringList values;
    for (const StatTile *tile : section->findChildren<StatTile *>())
        values.append(tile->valueLabel()->text());
    // Relies on the wins being the first tile. value(0) gives an empty string when there are no
    // tiles, so the comparison then fails rather than reading out of range.
    QCOMPARE(values.value(0), wins);
}

// Tests both sides of the limit: at kPairsSideBySideFrom the fields stand in pairs, and one pixel
// less stacks them.
void TestPositionCard::pairsSideBySideFrom420()
{
    makeCard(kFullPosition);
    QWidget *form = field<QWidget>("positionForm");
    for (const int width : {PositionCard::kPairsSideBySideFrom, PositionCard::kPairsSideBySideFrom - 1}) {
        // The limit applies to the form, whose width only follows from the card's. Each pass
        // corrects the card by the form's remaining error: with a card of 700 and a form of 660,
        // aiming for 420 gives a card of 460. Stopping after four passes keeps a form that cannot
        // reach the width from looping forever; the comparison below then fails.
        for (int i = 0; i < 4 && form->width() != width; ++i) {
            m_card->resize(m_card->width() + width - form->width(), m_card->height());
            QCoreApplication::processEvents();
        }
        QCOMPARE(form->width(), width);
        const bool side = width >= PositionCard::kPairsSideBySideFrom;
        QCOMPARE(m_card->pairsSideBySide(), side);
        // Two fields in one row share the same y, so this checks the real layout and not just the
        // flag.
        QTRY_COMPARE(field<QWidget>("typeField")->y() == field<QWidget>("posteField")->y(), side);
    }
}

// A newer membership does not overwrite an edited field: "Gauche" stays although "Ambidextre" came
// in. The team name, which is not typed here, does follow the new data.
void TestPositionCard::laterMembershipKeepsTheTypedValues()
{
    makeCard(kFullPosition);
    field<ui::TextField>("piedField")->setText(QStringLiteral("Gauche"));
    PlayerPosition later = positionOf(kFullPosition);
    later.piedFort = QStringLiteral("Ambidextre");
    later.teamName = QStringLiteral("AS Lagune FC");
    m_card->setPosition(later);
    QCOMPARE(field<ui::TextField>("piedField")->text(), QStringLiteral("Gauche"));
    QTRY_VERIFY(test::shownTexts(*m_card).contains(QStringLiteral("AS Lagune FC")));
}

// The route is built from the membership's team id, 3, and is checked without waiting because the
// click itself changes the location.
void TestPositionCard::teamRowOpensTheTeam()
{
    makeCard(kFullPosition);
    QTest::mouseClick(field<QWidget>("teamRow"), Qt::LeftButton);
    QCOMPARE(m_f->router->location(), QStringLiteral("/teams/3"));
}

// The .moc file has to be included below because the Q_OBJECT class is declared in this .cpp and
// not in a header.
KELZA_TEST_MAIN(TestPositionCard)
#include "tst_position_card.moc"
