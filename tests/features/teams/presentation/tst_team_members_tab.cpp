/*
 * Drives the members tab of a team page as a user would, against a scripted server. A test gives
 * open() a list of members as JSON; the same text becomes the server's answer and the team the tab
 * starts from. The test then clicks or types, often after replacing a route so that the next load
 * answers differently, and waits for cards, header or dialogs to follow. Requests recorded by the
 * server show what was sent and how often. The tab lives on the fixture's container, so the
 * fixture must exist before open() and outlast the tab.
 */
#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/team_detail/create_member_dialog.h"
#include "features/teams/presentation/team_detail/team_members_tab.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/page_bar.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/people_filters.h"
#include "shared/widgets/person_card.h"
#include "shared/widgets/status_badge.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"
#include "team_records.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

#include <boost/json/serialize.hpp>

using namespace kelza;
using namespace kelza::test;

namespace {

// The 5 must agree with the id given to teamMemberStatsProvider and teamDetailProvider in the
// reload test.
const QString kTeamMembersTabTeamPath = u"/api/teams/5"_qs;
const QString kTeamMembersTabMembersPath = u"/api/teams/5/members"_qs;
const QString kRegisterPath = u"/api/auth/register"_qs;

// The owner (7) and `count` players named Joueur01… of family names N01…, all men,
// Senior.
QByteArray members(int count)
{
    // Player i gets the id 10 + i, so the fifteenth is user 25, the id the paging and removal
    // tests look for. Each player brings its own leading comma, so a count of 0 gives the owner
    // alone with no stray separator. Padding to two digits keeps the order of names equal to the
    // order of numbers: N02 sorts before N10, where N2 would not.
    QByteArray list = userJson(kOwnerId, u"Issa"_qs, u"Koné"_qs, u"Masculin"_qs, u"Senior"_qs);
    for (int i = 1; i <= count; ++i)
        list += "," +
            userJson(10 + i, u"Joueur%1"_qs.arg(i, 2, 10, QLatin1Char('0')), u"N%1"_qs.arg(i, 2, 10, QLatin1Char('0')),
                     u"Masculin"_qs, u"Senior"_qs);
    return list;
}

// Chosen so that one filter singles out one member: Féminin leaves user 8 and Junior leaves user
// 9. Changing a genre or a category here changes the counts expected by filtersByGenreAndCategory.
const QByteArray kThree = userJson(kOwnerId, u"Issa"_qs, u"Koné"_qs, u"Masculin"_qs, u"Senior"_qs) + "," +
    userJson(8, u"Awa"_qs, u"Bamba"_qs, u"Féminin"_qs, u"Senior"_qs) + "," +
    userJson(9, u"Malik"_qs, u"Adou"_qs, u"Masculin"_qs, u"Junior"_qs);

// Takes a whole team object, not a bare list of members; text that is not valid JSON makes the
// parser throw.
Team teamOf(const QByteArray &json)
{
    return Team::fromJson(boost::json::parse(json.toStdString()).as_object());
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each of its data rows, so
// routes, recorded requests and the tab never carry over from one row to the next. The private
// helpers work on the tab made by the last open(), which therefore has to come first.
class TestTeamMembersTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void init() { m_f = teamPageFixture(); }
    void cleanup()
    {
        // The tab goes first because it was built on the container that the fixture owns.
        m_tab.reset();
        m_f.reset();
    }

    void filtersByGenreAndCategory();
    void pagesOfFifteen();
    void removingTheLastMemberOfPageTwoShowsPageOne();
    void removeButtonsAreTheOwners();
    void reloadRebuildsOnlyChangedCards_data();
    void reloadRebuildsOnlyChangedCards();
    void creationValidations_data();
    void creationValidations();
    void creationShowsThePassword();
    void failedAdditionKeepsThePasswordAndRetries();
    void closingWithTypedFieldsAsksFirst_data();
    void closingWithTypedFieldsAsksFirst();

private:
    // Registers the route before building the tab, so that a fetch of the team meets an answer
    // equal to what is already displayed. A test wanting a change replaces the route afterwards.
    // `owner` is passed straight to the tab and needs no signed-in account here. The returned
    // pointer stays owned by m_tab and dies with the next open() or cleanup().
    TeamMembersTab *open(const QByteArray &memberList, bool owner)
    {
        const QByteArray json = teamJson(memberList);
        m_f->server.setRoute("GET", kTeamMembersTabTeamPath, ScriptedResponse::json(200, json));
        // Profile links are recorded instead of followed, which lets a test read the route a card
        // asked for.
        m_tab = std::make_unique<TeamMembersTab>(m_f->container, teamOf(json), owner,
                                                 [this](const QString &l) { m_opened.append(l); });
        m_tab->resize(1100, 1400);
        m_tab->show();
        return m_tab.get();
    }
    // Searches again on each call. Cards may be replaced by a reload or a change of page, so tests
    // call this afresh rather than hold on to an earlier list.
    QList<PersonCard *> cards() const { return shown<PersonCard>(*m_tab, u"memberCard"_qs); }
    // Gives an empty string while no header is shown or it has no text yet, so QTRY_COMPARE can
    // poll it from the start.
    QString header() const
    {
        const QList<QWidget *> headers = shown(*m_tab, u"membersHeader"_qs);
        return headers.isEmpty() ? QString() : shownTexts(*headers.first()).value(0);
    }
    // Returns null if the button is missing or still has no size when the wait runs out, as on a
    // tab opened for someone who is not the owner.
    CreateMemberDialog *openCreation()
    {
        // Shown and laid out: the header built when the list is shown gets its height a turn later.
        if (!QTest::qWaitFor([this] {
                const QList<QWidget *> buttons = shown(*m_tab, u"createMemberButton"_qs);
                return !buttons.isEmpty() && !buttons.first()->rect().isEmpty();
            }))
            return nullptr;
        // mouseClick aims at the centre of the widget, which is why the wait above also asks for a
        // non-empty rectangle.
        QTest::mouseClick(shown<QAbstractButton>(*m_tab, u"createMemberButton"_qs).first(), Qt::LeftButton);
        return shownDialog<CreateMemberDialog>();
    }
    // Sets the four text fields and leaves the category at its default, which is why the creation
    // test expects Senior in the request.
    static void fill(CreateMemberDialog *dialog, const QString &prenoms, const QString &nom, const QString &email,
                     const QString &telephone)
    {
        dialog->prenomsField()->setText(prenoms);
        dialog->nomField()->setText(nom);
        dialog->emailField()->setText(email);
        dialog->telephoneField()->setText(telephone);
    }

    // Declared before m_tab so that, even without cleanup(), members are destroyed in the right
    // order: tab first, fixture second.
    std::unique_ptr<ScreenFixture> m_f;
    std::unique_ptr<TeamMembersTab> m_tab;
    // Neither init() nor cleanup() empties this list. removeButtonsAreTheOwners can expect exactly
    // one entry because no other test clicks a view button.
    QStringList m_opened;
};

void TestTeamMembersTab::filtersByGenreAndCategory()
{
    open(kThree, false);
    QTRY_COMPARE(cards().size(), 3);
    QCOMPARE(header(), u"3 membres"_qs);
    m_tab->filters()->genreField()->setCurrentValue(u"Féminin"_qs);
    QTRY_COMPARE(header(), u"1 membre"_qs);
    // Index 0 lifts the genre filter. If Féminin stayed in force, Junior would leave nobody, since
    // user 9 is Masculin; finding that one card proves the reset as well as the new filter.
    m_tab->filters()->genreField()->setCurrentIndex(0);
    m_tab->filters()->categorieField()->setCurrentValue(u"Junior"_qs);
    QTRY_COMPARE(cards().size(), 1);
    QCOMPARE(cards().first()->property("userId").toLongLong(), 9);
    // By name, once typing has paused.
    m_tab->filters()->categorieField()->setCurrentIndex(0);
    // The query runs from the given name into the family name, "Awa Bamba", and differs in case,
    // so it covers both rules at once.
    QTest::keyClicks(m_tab->filters()->searchField()->lineEdit(), u"AWA b"_qs);
    // The search waits for a pause in typing through the fixture's sleeper; ending its pending
    // sleeps replaces real waiting.
    m_f->sleeper->completeAll();
    QTRY_COMPARE(header(), u"1 membre"_qs);
    QCOMPARE(m_tab->filteredMembers().first().user.id, 8);
    // These keys are added to the text already typed, giving "AWA bzzz", which matches nobody. The
    // header then uses the singular for zero.
    QTest::keyClicks(m_tab->filters()->searchField()->lineEdit(), u"zzz"_qs);
    m_f->sleeper->completeAll();
    QTRY_COMPARE(header(), u"0 membre"_qs);
    QTRY_VERIFY(shownTexts(*m_tab).contains(u"Aucun membre ne correspond à votre recherche."_qs));
    QVERIFY(shown<ui::PageBar>(*m_tab).isEmpty() || shown<ui::Chip>(*m_tab).isEmpty());
}

void TestTeamMembersTab::pagesOfFifteen()
{
    // One member more than a page holds, the smallest list that needs a second page.
    open(members(15), false); // 16 with the owner
    QTRY_COMPARE(cards().size(), 15);
    // The header counts the whole filtered list, not the 15 cards of the current page.
    QCOMPARE(header(), u"16 membres"_qs);
    // The page bar under the cards shows once they are laid out.
    QTRY_COMPARE(shown<ui::Chip>(*m_tab).size(), 2);
    QList<ui::Chip *> chips = shown<ui::Chip>(*m_tab);
    QTest::mouseClick(chips.at(1), Qt::LeftButton);
    QTRY_COMPARE(cards().size(), 1);
    // Sorted by family name: N01…N15, then Koné's "K" comes before "N": page 2 holds N15.
    QCOMPARE(cards().first()->property("userId").toLongLong(), 25);
    // A new filter goes back to page 1.
    m_tab->filters()->genreField()->setCurrentValue(u"Masculin"_qs);
    // All 16 members are men, so page 2 still exists under this filter. Page 1 can therefore come
    // only from the reset, not from limiting the page to a shorter list. There is no wait: the
    // reset has to happen as the filter is set.
    QCOMPARE(m_tab->storedPage(), 1);
}

// Starts from 16 members on two pages, stands on the second and removes its single card. The
// reload then brings 15, which fit on one page, so the tab has to fall back by itself.
void TestTeamMembersTab::removingTheLastMemberOfPageTwoShowsPageOne()
{
    m_f->signIn(Account{kOwnerId});
    open(members(15), true);
    QTRY_COMPARE(shown<ui::Chip>(*m_tab).size(), 2);
    QTest::mouseClick(shown<ui::Chip>(*m_tab).at(1), Qt::LeftButton);
    QTRY_COMPARE(cards().size(), 1);
    m_f->server.setRoute("DELETE", kTeamMembersTabMembersPath,
                         ScriptedResponse::json(200, R"({"message":"Membre retiré."})"));
    // Replaced before the click, so that the reload following the removal finds 14 players and the
    // owner. It must not be set before page 2 has been reached, or a load could do away with that
    // page.
    m_f->server.setRoute("GET", kTeamMembersTabTeamPath, ScriptedResponse::json(200, teamJson(members(14))));
    QTest::mouseClick(shown<QAbstractButton>(*cards().first(), u"removeMemberButton"_qs).first(), Qt::LeftButton);
    auto *dialog = shownDialog<ui::ModalDialog>();
    QVERIFY(dialog);
    // The question names the member and the team, which shows that the card clicked is the one
    // about to be removed.
    QVERIFY(shownTexts(*dialog).contains(u"Joueur15 N15 sera retiré de AS Lagune."_qs));
    QTest::mouseClick(buttonReading(*dialog, u"Retirer"_qs), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo(kTeamMembersTabMembersPath).size(), 1);
    // Compared as whole text, so an additional key in the body would fail the test too. 25 is the
    // fifteenth player.
    QCOMPARE(QString::fromStdString(boost::json::serialize(m_f->lastBody(kTeamMembersTabMembersPath))),
             u"{\"id_utilisateur\":25}"_qs);
    QTRY_COMPARE(header(), u"15 membres"_qs);
    QTRY_COMPARE(cards().size(), 15);
    // shownPage() is the page really displayed, the value that matters once the list has become
    // shorter than the page chosen earlier. With one page left there are no chips to click.
    QCOMPARE(m_tab->shownPage(), 1);
    QVERIFY(shown<ui::Chip>(*m_tab).isEmpty());
}

void TestTeamMembersTab::removeButtonsAreTheOwners()
{
    open(kThree, true);
    QTRY_COMPARE(cards().size(), 3);
    for (PersonCard *card : cards()) {
        const bool ownersCard = card->property("userId").toLongLong() == kOwnerId;
        // The owner cannot be removed from the team, so that card alone lacks the button; the view
        // button below is on all three.
        QCOMPARE(shown(*card, u"removeMemberButton"_qs).size(), ownersCard ? 0 : 1);
        const QList<StatusBadge *> badges = card->findChildren<StatusBadge *>();
        // Holds in both directions: the owner's card must carry one badge reading Manager, and on
        // another card that combination must be absent.
        QCOMPARE(badges.size() == 1 && badges.first()->label() == u"Manager"_qs, ownersCard);
        QCOMPARE(shown(*card, u"viewMemberButton"_qs).size(), 1);
    }
    QVERIFY(!shown(*m_tab, u"createMemberButton"_qs).isEmpty());

    // Destroys the first tab before the second is built. Assigning over it in open() would
    // construct the new tab while the old one was still alive.
    m_tab.reset();
    open(kThree, false);
    QTRY_COMPARE(cards().size(), 3);
    QVERIFY(shown(*m_tab, u"removeMemberButton"_qs).isEmpty());
    QVERIFY(shown(*m_tab, u"createMemberButton"_qs).isEmpty());
    QTest::mouseClick(shown<QAbstractButton>(*cards().first(), u"viewMemberButton"_qs).first(), Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(m_opened.first().startsWith(u"/users/"_qs));
}

// `rebuilt` holds the ids of the cards expected to be replaced. The test first loads the counters
// written in `stats`, so a row describes a change by serving something different on the second
// load. No row touches the owner, whose card must survive them all.
void TestTeamMembersTab::reloadRebuildsOnlyChangedCards_data()
{
    QTest::addColumn<QByteArray>("memberList");
    QTest::addColumn<QByteArray>("stats");
    QTest::addColumn<QList<qint64>>("rebuilt");
    const QByteArray stats = R"({"stats":{"8":{"buts":2,"passes":1,"cartons":0}}})";
    QTest::newRow("nothing changed") << kThree << stats << QList<qint64>();
    QTest::newRow("one member scored") << kThree << QByteArray(R"({"stats":{"8":{"buts":3,"passes":1,"cartons":0}}})")
                                       << QList<qint64>{8};
    // Member 9 had no counters at all before, and gets an entry with a single key; member 8 is
    // repeated unchanged and must keep its card.
    QTest::newRow("a first counter") << kThree << QByteArray(R"({"stats":{"8":{"buts":2,"passes":1,"cartons":0},
                                                              "9":{"cartons":1}}})")
                                     << QList<qint64>{9};
    // The record changes while the counters stay the same. The replacement works on a copy, as
    // kThree is shared by the other tests, and a changed given name leaves the order by family
    // name alone.
    QTest::newRow("one member renamed") << QByteArray(kThree).replace("Malik", "Malick") << stats << QList<qint64>{9};
}

// A reload keeps the card of every member whose record and counters did not change.
void TestTeamMembersTab::reloadRebuildsOnlyChangedCards()
{
    QFETCH(QByteArray, memberList);
    QFETCH(QByteArray, stats);
    QFETCH(QList<qint64>, rebuilt);
    const QString statsPath = u"/api/teams/5/member-stats"_qs;
    // Set before open(), so that the first cards are compared with known counters.
    m_f->server.setRoute("GET", statsPath,
                         ScriptedResponse::json(200, R"({"stats":{"8":{"buts":2,"passes":1,"cartons":0}}})"));
    open(kThree, true);
    QTRY_COMPARE(cards().size(), 3);
    QTRY_COMPARE(m_f->server.requestsTo(statsPath).size(), 1);
    // The request being recorded does not mean that its answer has been handled. Cards noted
    // before the counters are in could be replaced by the first load and be mistaken for an effect
    // of the reload.
    QTRY_VERIFY(!m_f->container.read(teamMemberStatsProvider(5)).isLoading());
    // A QPointer becomes null when its widget is destroyed. A new card that happens to get the
    // address of a deleted one is thus still seen as new.
    QHash<qint64, QPointer<PersonCard>> before;
    for (PersonCard *card : cards())
        before.insert(card->property("userId").toLongLong(), card);
    QCOMPARE(before.size(), 3);

    // Both routes change before the refresh is triggered, so that one reload sees the new team and
    // the new counters together.
    m_f->server.setRoute("GET", kTeamMembersTabTeamPath, ScriptedResponse::json(200, teamJson(memberList)));
    m_f->server.setRoute("GET", statsPath, ScriptedResponse::json(200, stats));
    m_tab->refreshAction()->trigger();
    // Two requests in all: one from opening the tab and one from the refresh. Both providers must
    // then have settled before cards are compared.
    QTRY_COMPARE(m_f->server.requestsTo(statsPath).size(), 2);
    QTRY_VERIFY(!m_f->container.read(teamMemberStatsProvider(5)).isLoading());
    QTRY_VERIFY(!m_f->container.read(teamDetailProvider(5)).isLoading());
    QTRY_COMPARE(cards().size(), 3);
    QList<qint64> built;
    for (PersonCard *card : cards()) {
        const qint64 id = card->property("userId").toLongLong();
        if (before.value(id) != card)
            built.append(id);
    }
    QCOMPARE(built, rebuilt);
    // Widgets given to deleteLater() go away when this event is delivered. Sending it now makes
    // the next check exact: replaced cards are gone, kept ones are alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(bool(*it), !rebuilt.contains(it.key()));
}

// An empty string in `errors` means that the field must show no error. The rows cover the fields
// separately as well as together, so a valid field beside a faulty one is checked too.
void TestTeamMembersTab::creationValidations_data()
{
    QTest::addColumn<QString>("prenoms");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("telephone");
    QTest::addColumn<QStringList>("errors"); // prénom, nom, e-mail, téléphone

    // An empty e-mail gets the message for an invalid address, not the one for a required field.
    QTest::newRow("empty") << QString() << QString() << QString() << QString()
                           << QStringList{u"Requis"_qs, u"Requis"_qs, u"E-mail invalide"_qs, u"Requis"_qs};
    // Three spaces count as nothing typed. The telephone is accepted with its plus sign and
    // spaces, since it contains 13 digits.
    QTest::newRow("blank given names, e-mail without @")
        << u"   "_qs << u"Kouassi"_qs << u"abc"_qs << u"+225 07 07 07 07 07"_qs
        << QStringList{u"Requis"_qs, QString(), u"E-mail invalide"_qs, QString()};
    // The rule of the contact change page: at least 8 digits.
    const QStringList badTelephone{QString(), QString(), QString(), u"Numéro de téléphone invalide."_qs};
    QTest::newRow("letters for a telephone")
        << u"Aya"_qs << u"Kouassi"_qs << u"aya@club.test"_qs << u"abc"_qs << badTelephone;
    // Ten characters but seven digits: a rule that measured the length of the text would let this
    // through.
    QTest::newRow("seven digits") << u"Aya"_qs << u"Kouassi"_qs << u"aya@club.test"_qs << u"07-07-07-0"_qs
                                  << badTelephone;
}

void TestTeamMembersTab::creationValidations()
{
    QFETCH(QString, prenoms);
    QFETCH(QString, nom);
    QFETCH(QString, email);
    QFETCH(QString, telephone);
    QFETCH(QStringList, errors);
    open(kThree, true);
    CreateMemberDialog *dialog = openCreation();
    QVERIFY(dialog);
    QCOMPARE(dialog->categorieField()->currentValue().toString(), u"Senior"_qs);
    fill(dialog, prenoms, nom, email, telephone);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // Read straight after the click, without waiting: the checks have to run within the click
    // itself, before a request is made.
    const QStringList shownErrors{dialog->prenomsField()->errorText(), dialog->nomField()->errorText(),
                                  dialog->emailField()->errorText(), dialog->telephoneField()->errorText()};
    QCOMPARE(shownErrors, errors);
    QVERIFY(m_f->server.requestsTo(kRegisterPath).isEmpty());
}

// Follows a creation through its two requests: the account is registered first, then the id in
// that answer is used to add the member to the team. The password comes from the application, so
// the test reads it from the registration body and compares it with the one on screen.
void TestTeamMembersTab::creationShowsThePassword()
{
    open(kThree, true);
    m_f->server.setRoute("POST", kRegisterPath, ScriptedResponse::json(201, R"({"user":{"id":57}})"));
    m_f->server.setRoute("POST", kTeamMembersTabMembersPath,
                         ScriptedResponse::json(201, R"({"message":"Membre ajouté."})"));
    CreateMemberDialog *dialog = openCreation();
    // The spaces around the given name must be gone from the request, and eight digits is the
    // shortest telephone allowed.
    fill(dialog, u" Aya "_qs, u"Kouassi"_qs, u"aya@club.test"_qs, u"07 07 07 07"_qs);
    // Taken just before saving, so the last check can ask for one more load without depending on
    // how many opening the tab caused.
    const int detailLoads = m_f->server.requestsTo(kTeamMembersTabTeamPath).size();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(shownDialog<QDialog>() && shownDialog<QDialog>()->objectName() == u"memberPasswordDialog"_qs);
    const auto registered = m_f->lastBody(kRegisterPath).as_object();
    QCOMPARE(QString::fromStdString(std::string(registered.at("prenoms").as_string())), u"Aya"_qs);
    const QString password = QString::fromStdString(std::string(registered.at("pass").as_string()));
    // Eight letters or digits, leaving out i, l and o in both cases as well as 0 and 1, which are
    // easily confused when a password is copied by hand.
    QVERIFY(QRegularExpression(u"^[a-hjkmnp-zA-HJKMNP-Z2-9]{8}$"_qs).match(password).hasMatch());
    auto *label = shownDialog<QDialog>()->findChild<QLabel *>(u"temporaryPassword"_qs);
    QCOMPARE(label->text(), password);
    QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    const auto added = m_f->lastBody(kTeamMembersTabMembersPath).as_object();
    QCOMPARE(added.at("id_utilisateur").to_number<qint64>(), 57);
    QCOMPARE(QString::fromStdString(std::string(added.at("categorie").as_string())), u"Senior"_qs);
    // The team is fetched again.
    QTRY_VERIFY(m_f->server.requestsTo(kTeamMembersTabTeamPath).size() > detailLoads);
}

// The account exists once registration succeeds, even though adding it to the team fails. The
// dialog must then stay open with the password, and the retry must repeat the second request
// alone.
void TestTeamMembersTab::failedAdditionKeepsThePasswordAndRetries()
{
    open(kThree, true);
    m_f->server.setRoute("POST", kRegisterPath, ScriptedResponse::json(201, R"({"user":{"id":57}})"));
    // Answers are used in order: the first attempt is refused, the second accepted.
    m_f->server.setRouteSequence("POST", kTeamMembersTabMembersPath,
                                 {ScriptedResponse::json(422, R"({"message":"Le poste est requis."})"),
                                  ScriptedResponse::json(201, R"({"message":"Membre ajouté."})")});
    QPointer<CreateMemberDialog> dialog = openCreation();
    fill(dialog, u"Aya"_qs, u"Kouassi"_qs, u"aya@club.test"_qs, u"07 07 07 07"_qs);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // isVisibleTo() tells whether the button would show with the dialog, whatever the state of the
    // window itself.
    QTRY_VERIFY(dialog->retryButton()->isVisibleTo(dialog));
    const QString password =
        QString::fromStdString(std::string(m_f->lastBody(kRegisterPath).as_object().at("pass").as_string()));
    QCOMPARE(dialog->pendingPasswordLabel()->text(), password);
    QVERIFY(dialog->pendingPasswordLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(dialog->form()->error(), u"Le poste est requis."_qs);
    // With the save button hidden, the user cannot register the same person a second time.
    QVERIFY(!dialog->saveButton()->isVisibleTo(dialog));

    QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(shownDialog<QDialog>() && shownDialog<QDialog>()->objectName() == u"memberPasswordDialog"_qs);
    QCOMPARE(shownDialog<QDialog>()->findChild<QLabel *>(u"temporaryPassword"_qs)->text(), password);
    // One account, added on the second try.
    QCOMPARE(m_f->server.requestsTo(kRegisterPath).size(), 1);
    QCOMPARE(m_f->server.requestsTo(kTeamMembersTabMembersPath).size(), 2);
    // The retry reuses the id kept from the first registration answer.
    QCOMPARE(m_f->lastBody(kTeamMembersTabMembersPath).as_object().at("id_utilisateur").to_number<qint64>(), 57);
}

void TestTeamMembersTab::closingWithTypedFieldsAsksFirst_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("untouched, Escape") << false << true;
    QTest::newRow("typed, Escape") << true << true;
    QTest::newRow("typed, Fermer") << true << false;
}

// Closing the creation with typed fields asks first: cancelling keeps them, confirming closes.
void TestTeamMembersTab::closingWithTypedFieldsAsksFirst()
{
    QFETCH(bool, typed);
    QFETCH(bool, byEscape);
    open(kThree, true);
    QPointer<CreateMemberDialog> dialog = openCreation();
    QVERIFY(dialog);
    // Typed key by key, as a user would, rather than set through fill().
    if (typed)
        QTest::keyClicks(dialog->prenomsField()->lineEdit(), u"Aya"_qs);
    const auto close = [&] {
        if (byEscape)
            QTest::keyClick(dialog->prenomsField()->lineEdit(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    };
    close();
    if (!typed) {
        // The dialog may be hidden or already destroyed; the QPointer lets either count as closed.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        return;
    }
    // Looked up once, right after close(), so the question has to be created during that call; the
    // wait covers its display.
    auto *question = dialog->findChild<ui::ModalDialog *>(u"confirmationDialog"_qs);
    QTRY_VERIFY(question && question->isVisible());
    question->reject();
    // Waits until the question is gone, not just hidden. Otherwise the next findChild() could
    // return the rejected one instead of a new one.
    QTRY_VERIFY(!dialog->findChild<ui::ModalDialog *>(u"confirmationDialog"_qs));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->prenomsField()->text(), u"Aya"_qs);
    close();
    question = dialog->findChild<ui::ModalDialog *>(u"confirmationDialog"_qs);
    QTRY_VERIFY(question && question->isVisible());
    question->accept();
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    QVERIFY(m_f->server.requestsTo(kRegisterPath).isEmpty());
}

KELZA_TEST_MAIN(TestTeamMembersTab)
#include "tst_team_members_tab.moc"
