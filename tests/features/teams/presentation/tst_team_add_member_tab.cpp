/*
 * Drives the tab that proposes users for a team, and the sheet that sends the chosen post, type
 * and category, against a scripted server. A fresh fixture for every test answers the team route;
 * the test adds the users route, then open() builds the tab on the fixture's container from the
 * same team JSON. A route has to be set before the step that sends its request. Checks read the
 * widgets on screen, the tab's query and the requests the server recorded, and use the QTRY macros
 * where a reply has to arrive first.
 */
#include "features/teams/presentation/team_detail/team_add_member_tab.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/page_bar.h"
#include "shared/widgets/people_filters.h"
#include "shared/widgets/person_card.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"
#include "team_records.h"

#include <QUrlQuery>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kTeamPath = u"/api/teams/5"_qs;
const QString kUsersPath = u"/api/users"_qs;
const QString kMembersPath = u"/api/teams/5/members"_qs;

// Wraps comma-separated user objects in a paged reply. The total stays 40 whatever is passed, so a
// reply can hold one user and still announce more: by default it is page 1 of 3.
QByteArray page(const QByteArray &users, int current = 1, int last = 3)
{
    return "{\"data\":[" + users + "],\"current_page\":" + QByteArray::number(current) +
        ",\"last_page\":" + QByteArray::number(last) + ",\"total\":40}";
}

// Two objects joined by a comma, without brackets, so a test can append "," and a third member
// before passing the list to teamJson().
const QByteArray kMembers = userJson(kOwnerId, u"Issa"_qs, u"Koné"_qs) + "," + userJson(8, u"Awa"_qs, u"Bamba"_qs);

// at() throws when the key is missing, so a field left out of the request cannot pass for an empty
// one.
QString text(const boost::json::object &body, const char *key)
{
    return QString::fromStdString(std::string(body.at(key).as_string()));
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each test
// and each data row. Q_OBJECT in a .cpp file is why the .moc file is included at the end.
class TestTeamAddMemberTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void init()
    {
        m_f = teamPageFixture();
        m_f->server.setRoute("GET", kTeamPath, ScriptedResponse::json(200, teamJson(kMembers)));
    }
    void cleanup()
    {
        // The tab was built on the fixture's container, so it is destroyed before the fixture.
        m_tab.reset();
        m_f.reset();
    }

    void membersAreHidden();
    void pageOfMembersOnly();
    void typeChangeSetsTheFirstPost_data();
    void typeChangeSetsTheFirstPost();
    void integrationSendsTheChoiceAndTellsIt();
    void searchAndGenreGoToTheQuery();

private:
    // Shows the tab for a team parsed here, not fetched, and records in m_opened the locations it
    // asks to open. The fixture keeps ownership of the tab; callers get a plain pointer.
    TeamAddMemberTab *open()
    {
        const QByteArray json = teamJson(kMembers);
        m_tab = std::make_unique<TeamAddMemberTab>(m_f->container,
                                                   Team::fromJson(boost::json::parse(json.toStdString()).as_object()),
                                                   [this](const QString &l) { m_opened.append(l); });
        m_tab->resize(1100, 900);
        m_tab->show();
        return m_tab.get();
    }
    // Finds a pager button by its number, or gives nullptr while no such chip is shown, which lets
    // QTRY_VERIFY wait for it.
    ui::Chip *pageButton(int number) const
    {
        for (ui::Chip *chip : shown<ui::Chip>(*m_tab))
            if (chip->text() == QString::number(number))
                return chip;
        return nullptr;
    }
    // The ids in the order shown() gives the cards. A card without the userId property would count
    // as 0 and so fail the comparison.
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const PersonCard *card : shown<PersonCard>(*m_tab, u"userCard"_qs))
            ids.append(card->property("userId").toLongLong());
        return ids;
    }

    std::unique_ptr<ScreenFixture> m_f;
    std::unique_ptr<TeamAddMemberTab> m_tab;
    QStringList m_opened;
};

void TestTeamAddMemberTab::membersAreHidden()
{
    // Three users come back, but 8 and the owner are already in kMembers, so 20 is the one card
    // left.
    m_f->server.setRoute(
        "GET", kUsersPath,
        ScriptedResponse::json(200,
                               page(userJson(8, u"Awa"_qs, u"Bamba"_qs) + "," + userJson(20, u"Yao"_qs, u"Serge"_qs) +
                                    "," + userJson(kOwnerId, u"Issa"_qs, u"Koné"_qs))));
    open();
    QTRY_COMPARE(shownIds(), QList<qint64>{20});
    QTRY_VERIFY(!shown<ui::Chip>(*m_tab).isEmpty());
    // A tap on a card opens the profile.
    QTest::mouseClick(shown<PersonCard>(*m_tab, u"userCard"_qs).first(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(m_opened, QStringList{u"/users/20"_qs});
}

void TestTeamAddMemberTab::pageOfMembersOnly()
{
    m_f->server.setRoute("GET", kUsersPath, ScriptedResponse::json(200, page(kMembers, 1, 3)));
    open();
    QTRY_VERIFY(shownTexts(*m_tab).contains(u"Aucun utilisateur à ajouter"_qs));
    QVERIFY(shownTexts(*m_tab).contains(u"Tous les utilisateurs de cette page font déjà partie de votre équipe."_qs));
    // The reply announces three pages, yet no page bar accompanies the empty message.
    QVERIFY(shown<ui::PageBar>(*m_tab).isEmpty());
    QVERIFY(shownIds().isEmpty());
}

void TestTeamAddMemberTab::typeChangeSetsTheFirstPost_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("post");
    QTest::newRow("untouched") << QStringList{} << u"Attaquant"_qs;
    QTest::newRow("technical staff") << QStringList{u"Personnel Technique"_qs} << u"Entraîneur Principal"_qs;
    // Coming back to a type does not bring its starting post back: the sheet opens on Attaquant,
    // but choosing Joueurs again gives Gardien de But.
    QTest::newRow("back to players") << QStringList{u"Personnel Technique"_qs, u"Joueurs"_qs} << u"Gardien de But"_qs;
}

void TestTeamAddMemberTab::typeChangeSetsTheFirstPost()
{
    QFETCH(QStringList, types);
    QFETCH(QString, post);
    // The sheet works on its own here, without the tab or a server request.
    IntegrationSheet sheet(u"Yao Serge"_qs);
    for (const QString &type : types)
        sheet.typeField()->setCurrentValue(type);
    QCOMPARE(sheet.integration().poste, post);
    QCOMPARE(sheet.posteField()->currentValue().toString(), post);
    // The untouched row has no last type to compare with, and constLast() needs a non-empty list.
    if (!types.isEmpty())
        QCOMPARE(sheet.integration().type, types.constLast());
}

void TestTeamAddMemberTab::integrationSendsTheChoiceAndTellsIt()
{
    m_f->server.setRoute("GET", kUsersPath, ScriptedResponse::json(200, page(userJson(20, u"Yao"_qs, u"Serge"_qs))));
    m_f->server.setRoute("POST", kMembersPath, ScriptedResponse::json(201, R"({"message":"Membre ajouté."})"));
    open();
    QTRY_COMPARE(shownIds(), QList<qint64>{20});
    // The defaults, untouched.
    QTest::mouseClick(shown<QAbstractButton>(*m_tab, u"integrateButton"_qs).first(), Qt::LeftButton);
    auto *sheet = m_tab->window()->findChild<ui::BottomSheet *>();
    QVERIFY(sheet);
    auto *content = sheet->findChild<IntegrationSheet *>();
    QVERIFY(shownTexts(*content).contains(u"Intégrer Serge Yao"_qs));
    content->categorieField()->setCurrentValue(u"Junior"_qs);
    // Set before the confirming click, so that the team read after the POST already contains user
    // 20. The users route still returns 20; the card goes because 20 is now a member.
    m_f->server.setRoute("GET", kTeamPath,
                         ScriptedResponse::json(200, teamJson(kMembers + "," + userJson(20, u"Yao"_qs, u"Serge"_qs))));
    QTest::mouseClick(content->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo(kMembersPath).size(), 1);
    const boost::json::object body = m_f->lastBody(kMembersPath).as_object();
    QCOMPARE(body.at("id_utilisateur").to_number<qint64>(), 20);
    QCOMPARE(text(body, "poste"), u"Attaquant"_qs);
    QCOMPARE(text(body, "type"), u"Joueurs"_qs);
    QCOMPARE(text(body, "categorie"), u"Junior"_qs);
    QTRY_COMPARE(snackText(m_tab.get()), u"Serge Yao a rejoint AS Lagune."_qs);
    // The new member leaves the list once the team has reloaded.
    QTRY_VERIFY(shownIds().isEmpty());
}

void TestTeamAddMemberTab::searchAndGenreGoToTheQuery()
{
    m_f->server.setRoute("GET", kUsersPath, ScriptedResponse::json(200, page(userJson(20, u"Yao"_qs, u"Serge"_qs))));
    open();
    QTRY_COMPARE(shownIds(), QList<qint64>{20});
    QVERIFY(!m_tab->filters()->categorieField());
    QVERIFY(!m_tab->filters()->posteField());
    // A rebuilt pager shows its new buttons on a later turn (a layout shows added children then).
    QTRY_VERIFY(pageButton(2));
    QTest::mouseClick(pageButton(2), Qt::LeftButton);
    QTRY_COMPARE(m_tab->query().page, 2);
    m_tab->filters()->genreField()->setCurrentValue(u"Féminin"_qs);
    // A new filter goes back to page 1, since page 2 of the former results means nothing for the
    // new ones. The query changes at once; the request carrying the genre is awaited below.
    QCOMPARE(m_tab->query().page, 1);
    QTRY_COMPARE(m_f->server.requestsTo(kUsersPath).constLast().query.queryItemValue(u"genre"_qs), u"Féminin"_qs);
}

KELZA_TEST_MAIN(TestTeamAddMemberTab)
#include "tst_team_add_member_tab.moc"
