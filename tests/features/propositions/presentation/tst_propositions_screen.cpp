/*
 * Drives the propositions screen with mouse clicks against a scripted server and reads back its
 * cards, filter, messages, location and requests. proposition() and listOf() build the JSON
 * answer; Fixture serves it, signs an account in, opens the page and keeps a pointer to the
 * screen. The list arrives asynchronously, so a test waits for the expected cards or face before
 * it touches a widget.
 */
#include "features/matches/matches_routes.h"
#include "features/propositions/presentation/proposition_card.h"
#include "features/propositions/presentation/propositions_screen.h"
#include "features/propositions/propositions_routes.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/record_list.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kList = QStringLiteral("/api/propositions");

// Carries the team and field names because the cards show them. Its id 5 is the one in the
// location "/matches/5".
const QByteArray kMatch = R"({"id": 5, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20,)"
                          R"( "date_debut": "2026-12-20", "heure_debut": "16:00",)"
                          R"( "home_team": {"id": 10, "nom": "FC Lions"}, "away_team": {"id": 20, "nom": "AS Aigles"},)"
                          R"( "field": {"id": 4, "nom_terrain": "Stade Municipal"}})";

// A proposal from `proposer` to `proposed` (user ids), with the match 5 when `withMatch`.
QByteArray proposition(qint64 id, qint64 statut, qint64 proposer, qint64 proposed, bool withMatch = true)
{
    // "id_entre" is 40 + id, so proposal 1 refers to match 41 even when "match" is left out. The
    // names do not follow the user ids: the proposer is Serge Yao and the other party Bakary
    // Traoré in every proposal.
    return "{\"id\":" + QByteArray::number(id) + ",\"id_entre\":" + QByteArray::number(40 + id) +
        ",\"statut\":" + QByteArray::number(statut) + ",\"proposer\":{\"id\":" + QByteArray::number(proposer) +
        ",\"nom\":\"Yao\",\"prenoms\":\"Serge\"},\"proposed\":{\"id\":" + QByteArray::number(proposed) +
        ",\"nom\":\"Traoré\",\"prenoms\":\"Bakary\"}" + (withMatch ? ",\"match\":" + kMatch : QByteArray()) + "}";
}

QByteArray listOf(const QByteArray &items)
{
    return "{\"data\":[" + items + "]}";
}

struct Fixture : ScreenFixture
{
    explicit Fixture(const Account &account, const QByteArray &answer)
    {
        // The route and the account must be in place before start(), since opening the page
        // fetches the list.
        server.setRoute("GET", kList, ScriptedResponse::json(200, answer));
        signIn(account);
        // The match routes are included so that a click on a card can reach its match.
        start(propositionsRoutes() + matchesRoutes(), QStringLiteral("/propositions"));
        screen = page<PropositionsScreen>();
    }

    // The shown cards, once the list shows them.
    QList<PropositionCard *> cards() const { return screen->findChildren<PropositionCard *>(); }

    // Looks through the current cards at each call and gives null when none has the id, so tests
    // wait for the number of cards first.
    PropositionCard *card(qint64 id) const
    {
        for (PropositionCard *card : cards())
            if (card->propositionId() == id)
                return card;
        return nullptr;
    }

    // Counts requests to the list's own path; a PUT to "/api/propositions/1" does not add to it.
    int listRequests() const { return int(server.requestsTo(kList).size()); }

    PropositionsScreen *screen = nullptr;
};

// A missing badge gives an empty text, so the comparison fails with a readable message instead of
// a null pointer being used.
QString badge(const QWidget *card, const QString &name)
{
    const auto *badge = card->findChild<StatusBadge *>(name);
    return badge ? badge->label() : QString();
}

// Reads the full text, since the label may show a shortened one when the card is narrow.
QString line(const QWidget *card, const QString &name)
{
    const auto *label = card->findChild<ElidedLabel *>(name);
    return label ? label->fullText() : QString();
}

} // namespace

class TestPropositionsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void cardByDirectionAndStatus_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("buttons");
        // The proposal goes from user 7 to user 9.
        QTest::newRow("outgoing pending")
            << member << qint64(0) << QStringList{"Envoyée", "En attente", "Proposé à Bakary Traoré"} << false;
        // The first value of Account is the user id: 9 is the receiver, so the proposal is
        // incoming.
        QTest::newRow("incoming pending")
            << Account{9, 3, false} << qint64(0) << QStringList{"Reçue", "En attente", "Proposé par Serge Yao"} << true;
        QTest::newRow("incoming accepted")
            << Account{9, 3, false} << qint64(1) << QStringList{"Reçue", "Acceptée", "Proposé par Serge Yao"} << false;
        QTest::newRow("incoming refused")
            << Account{9, 3, false} << qint64(2) << QStringList{"Reçue", "Refusée", "Proposé par Serge Yao"} << false;
        // Status 5 is none of the known 0, 1 and 2. The badge falls back to "En attente", yet the
        // buttons stay away: they depend on the status itself, not on the text shown.
        QTest::newRow("unknown status") << Account{9, 3, false} << qint64(5)
                                        << QStringList{"Reçue", "En attente", "Proposé par Serge Yao"} << false;
        // Without an account the viewer is not the receiver, so the card reads as outgoing.
        QTest::newRow("signed out") << nobody << qint64(0)
                                    << QStringList{"Envoyée", "En attente", "Proposé à Bakary Traoré"} << false;
    }

    // The direction, the status, the other party and the buttons (incoming pending only); the
    // match's teams, date and field.
    void cardByDirectionAndStatus()
    {
        QFETCH(Account, account);
        QFETCH(qint64, statut);
        QFETCH(QStringList, texts);
        QFETCH(bool, buttons);
        Fixture f(account, listOf(proposition(1, statut, 7, 9)));
        QTRY_COMPARE(f.cards().size(), 1);
        const PropositionCard *card = f.cards().first();
        QCOMPARE(badge(card, "directionBadge"), texts.at(0));
        QCOMPARE(badge(card, "statusBadge"), texts.at(1));
        QCOMPARE(line(card, "otherParty"), texts.at(2));
        // Where answering is not possible the buttons do not exist at all; they are not merely
        // disabled.
        QCOMPARE(card->acceptButton() != nullptr, buttons);
        QCOMPARE(card->refuseButton() != nullptr, buttons);
        QCOMPARE(line(card, "matchVenue"), QStringLiteral("Stade Municipal"));
        QStringList sides;
        for (const ElidedLabel *side : card->findChildren<ElidedLabel *>("sideName"))
            sides.append(side->fullText());
        QCOMPARE(sides, (QStringList{"FC Lions", "AS Aigles"}));
    }

    // A proposal without match shows "Match #" and its id and cannot be opened; one with a
    // match opens it.
    void onlyCardsWithAMatchOpen()
    {
        Fixture f(member, listOf(proposition(1, 0, 7, 9, false) + "," + proposition(2, 0, 7, 9)));
        QTRY_COMPARE(f.cards().size(), 2);
        PropositionCard *bare = f.card(1);
        // 41 is the "id_entre" of proposal 1, 40 + 1, not the proposal's own id.
        QCOMPARE(bare->findChild<QLabel *>("matchTitle")->text(), QStringLiteral("Match #41"));
        QTest::mouseClick(bare, Qt::LeftButton, {}, QPoint(bare->width() / 2, AppSpacing::md));
        // Nothing signals that a navigation did not happen, so the event loop runs for a moment
        // before the location is checked.
        QTest::qWait(50);
        QCOMPARE(f.router->location(), QStringLiteral("/propositions"));
        PropositionCard *full = f.card(2);
        QTest::mouseClick(full, Qt::LeftButton, {}, QPoint(full->width() / 2, AppSpacing::md));
        QTRY_COMPARE(f.router->location(), QStringLiteral("/matches/5"));
    }

    // A chip keeps the proposals of its status; none shows the empty state; "Toutes" all again.
    void statusChips()
    {
        // One pending and one accepted proposal, none refused, so the last chip has nothing to
        // keep.
        Fixture f(member, listOf(proposition(1, 0, 7, 9) + "," + proposition(2, 1, 9, 7)));
        QTRY_COMPARE(f.cards().size(), 2);
        const QList<ui::Chip *> chips = f.screen->statusChips()->chips();
        QCOMPARE(chips.size(), 4);
        QCOMPARE(chips.at(3)->text(), QStringLiteral("Refusées"));
        QTest::mouseClick(chips.at(3), Qt::LeftButton);
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Empty);
        // Chip 2 keeps status 1, which leaves proposal 2; chip 0 lifts the filter.
        QTest::mouseClick(chips.at(2), Qt::LeftButton);
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Data);
        QCOMPARE(f.screen->list()->filteredRecords().size(), 1);
        QCOMPARE(f.screen->list()->filteredRecords().first().id, 2);
        QTest::mouseClick(chips.at(0), Qt::LeftButton);
        QTRY_COMPARE(f.screen->list()->filteredRecords().size(), 2);
        // Still the first load only: the chips filter the records already there and ask the server
        // for nothing.
        QCOMPARE(f.listRequests(), 1);
    }

    // While one proposal is answered only its buttons are disabled; the answer goes out, the
    // list is fetched again and the confirmation shows.
    void answeringDisablesOnlyItsCard()
    {
        // Both proposals are incoming and pending, so both cards have buttons to compare.
        Fixture f(Account{9, 3, false}, listOf(proposition(1, 0, 7, 9) + "," + proposition(2, 0, 7, 9)));
        QTRY_COMPARE(f.cards().size(), 2);
        f.server.setRoute("PUT", QStringLiteral("/api/propositions/1"), ScriptedResponse::json(200, "{}"));
        QList<bool> enabledWhileAnswered;
        // The buttons are read at the moment the PUT reaches the server. Once the click has been
        // answered they may be usable again, and the test would be too late.
        f.server.setRequestObserver([&](const RecordedRequest &request) {
            if (request.method == "PUT")
                enabledWhileAnswered = {f.card(1)->acceptButton()->isEnabled(), f.card(1)->refuseButton()->isEnabled(),
                                        f.card(2)->acceptButton()->isEnabled()};
        });
        QTest::mouseClick(f.card(1)->acceptButton(), Qt::LeftButton);
        // The second list request follows the answer to the PUT, so the observer has run by now.
        QTRY_COMPARE(f.listRequests(), 2);
        QCOMPARE(enabledWhileAnswered, (QList<bool>{false, false, true}));
        // Compared as parsed JSON, so spacing does not matter.
        QCOMPARE(f.lastBody(QStringLiteral("/api/propositions/1")), boost::json::value({{"statut", 1}}));
        QTRY_COMPARE(snackText(f.screen), QStringLiteral("Proposition acceptée."));
        // The observer refers to enabledWhileAnswered, which is destroyed before f and its server,
        // so it is taken off here.
        f.server.setRequestObserver({});
    }

    void answerResults_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("listRequests");
        // The 200 answer carries the same "déjà traitée" message as the failure, so this text
        // shows that on success the screen uses its own wording.
        QTest::newRow("refused") << false << 200 << "Proposition refusée." << 2;
        QTest::newRow("failure") << false << 422 << "Proposition déjà traitée." << 1;
    }

    // A refusal confirms and reloads; a failure shows its message, leaves the list as it was
    // and the buttons usable again.
    void answerResults()
    {
        QFETCH(bool, accept);
        QFETCH(int, status);
        QFETCH(QString, snack);
        QFETCH(int, listRequests);
        Fixture f(Account{9, 3, false}, listOf(proposition(1, 0, 7, 9)));
        QTRY_COMPARE(f.cards().size(), 1);
        f.server.setRoute("PUT", QStringLiteral("/api/propositions/1"),
                          ScriptedResponse::json(status, R"({"message": "Proposition déjà traitée."})"));
        ui::Button *button = accept ? f.cards().first()->acceptButton() : f.cards().first()->refuseButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.screen), snack);
        QCOMPARE(f.lastBody(QStringLiteral("/api/propositions/1")), boost::json::value({{"statut", accept ? 1 : 2}}));
        // 1 is the first load alone; 2 includes the reload after a successful answer.
        QTRY_COMPARE(f.listRequests(), listRequests);
        // The cards are looked up again at each try, and the size is tested first so that first()
        // is not called on an empty list. The scripted list still says pending after a refusal, so
        // the button is there again.
        QTRY_VERIFY(f.cards().size() == 1 && f.cards().first()->refuseButton()->isEnabled());
    }

    // A proposal without id fails the whole list: the error panel.
    void aProposalWithoutIdFailsTheList()
    {
        Fixture f(member, listOf(proposition(1, 0, 7, 9) + R"(,{"statut": 0})"));
        QTRY_COMPARE(f.screen->list()->face(), ui::ListTemplate::Face::Error);
    }
};

KELZA_TEST_MAIN(TestPropositionsScreen)
#include "tst_propositions_screen.moc"
