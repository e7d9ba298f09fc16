/*
 * Runs MatchSelectionsTab against a scripted server and checks who gets selection buttons, what a
 * click changes and when a card is rebuilt. A test scripts its routes, signs in and then opens the
 * tab, in that order, because the tab asks for the teams to learn who owns them. Cards are read as
 * short text rows, and m_changes counts the calls of the callback given to the tab. The fixture,
 * the tab and the counter are renewed for each test and data row.
 */
#include "features/matches/presentation/match_detail/match_selection_card.h"
#include "features/matches/presentation/match_detail/match_selections_tab.h"
#include "platform/ui/button.h"
#include "platform/ui/material_icon.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/person_tile.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/widget_queries.h"

#include <QPointer>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

constexpr qint64 kMatchId = 12;
constexpr qint64 kHomeId = 5;
constexpr qint64 kAwayId = 6;
// Owns the home team in these tests. It must differ from member.id, or the member would get
// buttons on both cards.
constexpr qint64 kOtherOwner = 40;
// Spells out match 12, away team 6 and player 31 (Yao Jean), so it has to change together with
// kMatchId, kAwayId and kTwoSides.
const QString kTogglePath = u"/api/matches/12/teams/6/selection/31"_qs;

SelectedPlayer selection(qint64 id, const QString &name, qint64 statut)
{
    SelectedPlayer selected;
    selected.id = id;
    selected.name = name;
    selected.statut = statut;
    return selected;
}

// The team ids are set twice, in the match and in its team references, and both must agree with
// the team routes the tests script.
MatchOverview overview(QList<SelectedPlayer> home, QList<SelectedPlayer> away)
{
    MatchOverview overview;
    overview.match.id = kMatchId;
    overview.match.idEquipeDomicile = kHomeId;
    overview.match.idEquipeExterieur = kAwayId;
    overview.match.homeTeam = MatchTeamRef{kHomeId, u"AS Lagune"_qs, std::nullopt, std::nullopt};
    overview.match.awayTeam = MatchTeamRef{kAwayId, u"FC Plateau"_qs, std::nullopt, std::nullopt};
    overview.homeSelection = std::move(home);
    overview.awaySelection = std::move(away);
    return overview;
}

// Each side has one player with statut 1, who is convoked, and one with statut 0. On the away side
// that leaves exactly one "Convoquer" and one "Retirer" button, so looking a button up by its
// tooltip is unambiguous.
const MatchOverview kTwoSides = overview({selection(21, u"Koné Issa"_qs, 1), selection(22, u"Bamba Awa"_qs, 0)},
                                         {selection(31, u"Yao Jean"_qs, 0), selection(32, u"Traoré Ali"_qs, 1)});

// Reads kTwoSides while being initialised, so it must stay below it: objects at namespace scope in
// one source file are initialised from top to bottom.
const MatchOverview kThreeAway =
    overview(kTwoSides.homeSelection, kTwoSides.awaySelection + QList{selection(33, u"Diallo Sékou"_qs, 0)});

QByteArray teamJson(qint64 id, qint64 owner)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"id_utilisateur\":" + QByteArray::number(owner) +
        ",\"nom\":\"Équipe\"}";
}

// Per tile of a card: the player's name, then "+" for a "Convoquer" button, "-" for a
// "Retirer" button, "v" for a mark alone, "" for nothing, and "*" when the row is green.
QStringList rows(const TeamSelectionCard &card)
{
    QStringList rows;
    for (const PersonTile *tile : card.findChildren<PersonTile *>()) {
        QString row = tile->findChild<QLabel *>(u"name"_qs)->text() + u' ';
        // A button takes precedence and the icon is looked for only without one, so a row never
        // carries both signs. A player with neither keeps the trailing space, as in "Bamba Awa ".
        if (const ui::Button *button = tile->findChild<ui::Button *>())
            row += button->toolTip() == u"Retirer"_qs ? u'-' : u'+';
        else if (tile->findChild<ui::GlyphIcon *>())
            row += u'v';
        // The green row is recognised by its object name, apart from the button or mark. "Traoré
        // Ali -*" is thus a convoked player whom the viewer may withdraw.
        if (tile->objectName() == u"convoked"_qs)
            row += u'*';
        rows.append(row);
    }
    return rows;
}

} // namespace

class TestMatchSelectionsTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void init()
    {
        m_f = std::make_unique<ScreenFixture>(ScreenFixtureOptions{.pictures = false});
        m_changes = 0;
    }
    void cleanup()
    {
        // The tab was built with the fixture's container, so it has to go before the fixture does.
        m_tab.reset();
        m_f.reset();
    }

    void buttonsOnlyOnTheOwnedSide_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<int>("homeStatus");
        QTest::addColumn<QStringList>("home");
        QTest::addColumn<QStringList>("away");

        // Expected rows when a side is read-only: the convoked player has a mark and a green row,
        // the other has nothing.
        const QStringList marks{u"Koné Issa v*"_qs, u"Bamba Awa "_qs};
        const QStringList awayMarks{u"Yao Jean "_qs, u"Traoré Ali v*"_qs};
        const QStringList awayButtons{u"Yao Jean +"_qs, u"Traoré Ali -*"_qs};
        QTest::newRow("owner of the away team") << member << 200 << marks << awayButtons;
        QTest::newRow("owner of neither") << Account{kOtherOwner + 1, 1, false} << 200 << marks << awayMarks;
        // Ownership decides, not the role: an administrator who owns neither team sees marks only.
        QTest::newRow("administrator owning neither") << Account{kOtherOwner + 1, 3, true} << 200 << marks << awayMarks;
        QTest::newRow("nobody signed in") << nobody << 200 << marks << awayMarks;
        // This account does own team 5, but the 500 answer keeps the tab from learning it, so the
        // home card stays read-only.
        QTest::newRow("home owner whose team fails to load")
            << Account{kOtherOwner, 1, false} << 500 << marks << awayMarks;
    }

    void buttonsOnlyOnTheOwnedSide()
    {
        QFETCH(Account, account);
        QFETCH(int, homeStatus);
        m_f->server.setRoute("GET", u"/api/teams/5"_qs,
                             ScriptedResponse::json(homeStatus, teamJson(kHomeId, kOtherOwner)));
        m_f->server.setRoute("GET", u"/api/teams/6"_qs, ScriptedResponse::json(200, teamJson(kAwayId, member.id)));
        m_f->signIn(account);
        open(kTwoSides);
        QCOMPARE(cards().size(), 2);
        // Rows with marks alone could match before any team has loaded. Waiting for the request
        // first proves that the tab did ask for the owner, and did so once.
        QTRY_COMPARE(m_f->server.requestsTo(u"/api/teams/6"_qs).size(), 1);
        QFETCH(QStringList, away);
        QTRY_COMPARE(rows(*cards().at(1)), away);
        QFETCH(QStringList, home);
        QTRY_COMPARE(rows(*cards().at(0)), home);
    }

    void aTeamWithoutPlayers()
    {
        // Only the home side is empty, so the second check shows that the message belongs to a
        // card and not to the whole tab.
        open(overview({}, {selection(31, u"Yao Jean"_qs, 0)}));
        QCOMPARE(shown<ElidedLabel>(*cards().at(0), u"noPlayer"_qs).value(0)->fullText(),
                 u"Aucun joueur dans cette équipe."_qs);
        QVERIFY(shown<ElidedLabel>(*cards().at(1), u"noPlayer"_qs).isEmpty());
    }

    void subtitles_data()
    {
        QTest::addColumn<std::optional<QString>>("poste");
        QTest::addColumn<std::optional<qint64>>("age");
        QTest::addColumn<std::optional<QString>>("subtitle");
        QTest::newRow("both") << std::optional(u"Gardien de But"_qs) << std::optional<qint64>(19)
                              << std::optional(u"Gardien de But | 19 ans"_qs);
        QTest::newRow("age only") << std::optional<QString>() << std::optional<qint64>(19)
                                  << std::optional(u"19 ans"_qs);
        QTest::newRow("post only") << std::optional(u"Défenseur"_qs) << std::optional<qint64>()
                                   << std::optional(u"Défenseur"_qs);
        // With neither part the result is no value at all, which is not the same as an empty text.
        QTest::newRow("neither") << std::optional<QString>() << std::optional<qint64>() << std::optional<QString>();
    }

    void subtitles()
    {
        SelectedPlayer selected;
        QFETCH(std::optional<QString>, poste);
        selected.poste = poste;
        QFETCH(std::optional<qint64>, age);
        selected.age = age;
        QFETCH(std::optional<QString>, subtitle);
        QCOMPARE(TeamSelectionCard::subtitleOf(selected), subtitle);
    }

    void toggleAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("snack");

        // A success turns "+" into "-*" and calls the callback once, without a message.
        QTest::newRow("convoked") << 200 << QByteArray(R"({"statut": 1})") << u"Yao Jean -*"_qs << 1 << QString();
        QTest::newRow("refused") << 403 << QByteArray(R"({"message": "Action non autorisée."})") << u"Yao Jean +"_qs
                                 << 0 << u"Action non autorisée."_qs;
        // The statut is a string here, not a number, so even a 200 answer counts as a failure: the
        // row stays and a general message is shown.
        QTest::newRow("unreadable statut")
            << 200 << QByteArray(R"({"statut": "1"})") << u"Yao Jean +"_qs << 0 << u"Une erreur est survenue."_qs;
    }

    void toggleAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        ownAwayTeam();
        m_f->server.setRoute("POST", kTogglePath, ScriptedResponse::json(status, answer));
        QAbstractButton *convoke = buttonFor(u"Convoquer"_qs);
        QVERIFY(convoke);
        QTest::mouseClick(convoke, Qt::LeftButton);
        QTRY_COMPARE(m_f->server.requestsTo(kTogglePath).size(), 1);
        QFETCH(QString, snack);
        // After a failure the row already looks as expected, so the message is what shows that the
        // answer was handled. After a success it is the wait for the row below that does so.
        QTRY_COMPARE(snackText(m_tab.get()), snack);
        QFETCH(QString, row);
        QTRY_COMPARE(rows(*cards().at(1)).value(0), row);
        QFETCH(int, changes);
        // Not waited for: the callback must have run by the time the row or the message has
        // changed.
        QCOMPARE(m_changes, changes);
        // The other player's row must be left alone, whatever the answer.
        QCOMPARE(rows(*cards().at(1)).value(1), u"Traoré Ali -*"_qs);
    }

    void withdrawnThenReloaded()
    {
        ownAwayTeam();
        // Player 32 is Traoré Ali, the only one with a "Retirer" button. The answer carries no
        // statut, and the row must still turn to not convoked.
        m_f->server.setRoute("POST", u"/api/matches/12/teams/6/selection/32"_qs,
                             ScriptedResponse::json(200, R"({"message": "Joueur retiré."})"));
        QTest::mouseClick(buttonFor(u"Retirer"_qs), Qt::LeftButton);
        QTRY_COMPARE(rows(*cards().at(1)), (QStringList{u"Yao Jean +"_qs, u"Traoré Ali +"_qs}));
        QCOMPARE(m_changes, 1);

        // The overview shown next has the last word.
        m_tab->setOverview(kTwoSides);
        // kTwoSides still lists Traoré Ali with statut 1, so his row returns from "+" to "-*". A
        // change made by a click does not outlive an overview that says otherwise.
        QTRY_COMPARE(rows(*cards().at(1)), (QStringList{u"Yao Jean +"_qs, u"Traoré Ali -*"_qs}));
    }

    void anAnswerAfterTheCardIsGoneTouchesNothing()
    {
        // The rebuild below depends on kThreeAway. With kTwoSides the selection would be
        // unchanged, the card would stay, and the answer would rightly reach it.
        ownAwayTeam();
        m_f->server.setRoute("POST", kTogglePath, ScriptedResponse::json(200, R"({"statut": 1})"));
        bool answered = false;
        m_f->server.setAnswerObserver([&answered](const RecordedRequest &) { answered = true; });
        QTest::mouseClick(buttonFor(u"Convoquer"_qs), Qt::LeftButton);
        // Built anew before the answer arrives (another player joined the selection): the new
        // card is not patched, nothing is told.
        m_tab->setOverview(kThreeAway);
        QTRY_VERIFY(answered);
        // The observer refers to the local flag, so it is removed while that flag still exists.
        m_f->server.setAnswerObserver({});
        // Time for the client to read the answer.
        QTest::qWait(50);
        // The server said statut 1, but the new card was built from an overview where Yao Jean has
        // 0, and that is what it must go on showing.
        QCOMPARE(rows(*cards().at(1)).value(0), u"Yao Jean +"_qs);
        QCOMPARE(m_changes, 0);
    }

    // A card is built again only when its team's selection differs from the one it shows: not
    // for an overview that changed elsewhere, nor for the one that follows a convocation.
    void onlyAChangedSelectionBuildsItsCardAgain_data()
    {
        QTest::addColumn<bool>("convokeFirst");
        QTest::addColumn<QList<SelectedPlayer>>("away");
        QTest::addColumn<bool>("awayRebuilt");
        QTest::newRow("an event added") << false << kTwoSides.awaySelection << false;
        QTest::newRow("a player added") << false << kThreeAway.awaySelection << true;
        // The click has already set Yao Jean to statut 1 in the card's own list. The overview that
        // follows says the same, so the two are equal and the card stays, although both differ
        // from kTwoSides.
        QTest::newRow("the overview after a convocation")
            << true << QList{selection(31, u"Yao Jean"_qs, 1), selection(32, u"Traoré Ali"_qs, 1)} << false;
    }

    void onlyAChangedSelectionBuildsItsCardAgain()
    {
        QFETCH(bool, convokeFirst);
        QFETCH(QList<SelectedPlayer>, away);
        QFETCH(bool, awayRebuilt);
        ownAwayTeam();
        if (convokeFirst) {
            m_f->server.setRoute("POST", kTogglePath, ScriptedResponse::json(200, R"({"statut": 1})"));
            QTest::mouseClick(buttonFor(u"Convoquer"_qs), Qt::LeftButton);
            // The pointers below must be taken after the convocation has been applied, so that
            // they test the next overview alone.
            QTRY_COMPARE(m_changes, 1);
        }
        const QPointer<TeamSelectionCard> home = cards().at(0);
        const QPointer<TeamSelectionCard> awayCard = cards().at(1);
        MatchOverview next = overview(kTwoSides.homeSelection, away);
        // Makes the overview differ in each data row, even where both selections are the same.
        next.events.append(GameEvent{.id = 40, .jeu = u"Corners"_qs});
        m_tab->setOverview(next);
        QCOMPARE(cards().at(0), home.data());
        // There is no wait here: by the time setOverview returns, a replaced card must already
        // have left the tab's children, or the old one would still be found at index 1.
        QCOMPARE(cards().at(1) != awayCard.data(), awayRebuilt);
        // Holds for a kept card as well as for a rebuilt one: either way it ends up with the new
        // overview's players.
        QCOMPARE(cards().at(1)->players(), away);
    }

private:
    void open(const MatchOverview &shown)
    {
        m_tab = std::make_unique<MatchSelectionsTab>(m_f->container, shown, [this] { ++m_changes; });
        m_tab->resize(1000, 800);
        m_tab->show();
    }
    // Leaves the member with buttons on the away card only. Waiting for "Convoquer" means the
    // answer for team 6 has been applied, so callers can click at once.
    void ownAwayTeam()
    {
        m_f->server.setRoute("GET", u"/api/teams/5"_qs, ScriptedResponse::json(200, teamJson(kHomeId, kOtherOwner)));
        m_f->server.setRoute("GET", u"/api/teams/6"_qs, ScriptedResponse::json(200, teamJson(kAwayId, member.id)));
        m_f->signIn(member);
        open(kTwoSides);
        QTRY_VERIFY(buttonFor(u"Convoquer"_qs));
    }
    // Tests take index 0 as the home card and index 1 as the away card, so they rely on the order
    // of the tab's children, also after a card is rebuilt.
    QList<TeamSelectionCard *> cards() const { return m_tab->findChildren<TeamSelectionCard *>(); }
    // Searches the away card only and returns the first match in child order. Null means no such
    // button yet, which lets ownAwayTeam poll for it.
    QAbstractButton *buttonFor(const QString &tooltip) const
    {
        for (ui::Button *button : cards().at(1)->findChildren<ui::Button *>())
            if (button->toolTip() == tooltip)
                return button;
        return nullptr;
    }

    // Declared before m_tab, so that the tab is destroyed first here too.
    std::unique_ptr<ScreenFixture> m_f;
    std::unique_ptr<MatchSelectionsTab> m_tab;
    int m_changes = 0;
};

KELZA_TEST_MAIN(TestMatchSelectionsTab)
#include "tst_match_selections_tab.moc"
