/*
 * Plays both sides of a friendly match proposal in one client session. The manager picks a home
 * team, another owner's team and a date 14 days ahead; the checks then find the pending proposal
 * and its match in the server's store. After a logout the other owner signs in with a password the
 * test wrote into that store, finds the card by the proposal's id and accepts it. The ids taken
 * from the store in the first half link it to the second, so the steps cannot be reordered.
 */
#include "client_session.h"
#include "shown_screen.h"

#include "auth_api.h"
#include "features/auth/application/auth_providers.h"
#include "features/matches/presentation/list/matches_list_screen.h"
#include "features/matches/presentation/schedule/choice_selector.h"
#include "features/matches/presentation/schedule/schedule_match_screen.h"
#include "features/propositions/presentation/proposition_card.h"
#include "features/propositions/presentation/propositions_screen.h"
#include "features/teams/application/teams_providers.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/record_list.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QJsonObject>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString kOpponentPassword = QStringLiteral("Adverse-2026");

// A key that is missing or holds no integer reads as 0.
qint64 intOfInFriendlyProposal(const QJsonObject &record, const char *key)
{
    return record.value(QLatin1String(key)).toInteger();
}

// A team of the demo that the signed-in manager does not own, and its owner, who gets a
// password to sign in with.
struct Opponent
{
    QJsonObject team;
    QJsonObject owner;
};

// Takes the first team whose owner is another user with an email to sign in with, and gives that
// owner a known password in the server's store. Returns nothing when no team qualifies.
std::optional<Opponent> opponentOf(ClientSession &session, qint64 managerId)
{
    devserver::RecordStore &store = session.server().store();
    for (const QJsonObject &team : store.all(QStringLiteral("teams"))) {
        const qint64 ownerId = intOfInFriendlyProposal(team, "id_utilisateur");
        if (ownerId == managerId)
            continue;
        const std::optional<QJsonObject> owner = store.find(QStringLiteral("users"), ownerId);
        if (!owner || owner->value(QStringLiteral("email")).toString().isEmpty())
            continue;
        // The owner record was read before the password is set; the test uses its id and email.
        devserver::AuthApi::setPassword(store, ownerId, kOpponentPassword);
        return Opponent{team, *owner};
    }
    return std::nullopt;
}

// Looks for the exact text and reports false while it is absent, so a caller can retry until the
// teams have loaded. The selection is left as it was in that case.
bool choose(ui::DropDown *choice, const QString &text)
{
    const int index = choice->comboBox()->findText(text);
    if (index < 0)
        return false;
    choice->setCurrentIndex(index);
    return true;
}

PropositionCard *cardOfInFriendlyProposal(QWidget *screen, qint64 id)
{
    for (PropositionCard *card : screen->findChildren<PropositionCard *>())
        if (card->isVisible() && card->propositionId() == id)
            return card;
    return nullptr;
}

} // namespace

class TestFriendlyProposal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The manager proposes a friendly match from the match list; the server holds a pending
    // proposal to the other team's manager, who finds it received and accepts it.
    void proposedThenAccepted()
    {
        ClientSession session({teamsSyncResource});
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        // Read after the sign-in, when the session has a user; it separates the manager's own
        // teams from the others and later identifies the proposer.
        const qint64 managerId = currentUserId(session.container().read(authNotifierProvider));
        const std::optional<Opponent> opponent = opponentOf(session, managerId);
        QVERIFY(opponent);

        Navigation(session.container()).go(QStringLiteral("/matches"));
        MatchesListScreen *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = shown<MatchesListScreen>(&root)), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(list->proposeButton()->isVisible(), networkTimeout);
        QTest::mouseClick(list->proposeButton(), Qt::LeftButton);
        ScheduleMatchScreen *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<ScheduleMatchScreen>(&root)), networkTimeout);
        QVERIFY(form->isFriendly());
        // The choices can arrive after the form is shown, and index 0 selects a team once there is
        // at least one.
        QTRY_VERIFY_WITH_TIMEOUT(form->homeChoice()->count() > 0, networkTimeout);
        form->homeChoice()->setCurrentIndex(0);
        const QString awayName = opponent->team.value(QStringLiteral("nom")).toString();
        QTRY_VERIFY_WITH_TIMEOUT(choose(form->awayChoice(), awayName), networkTimeout);
        // Counted from today, so the date stays in the future whenever the test runs.
        form->setStartDate(QDate::currentDate().addDays(14));
        form->setStartTime(QTime(17, 30));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/matches"), networkTimeout);

        // The server turned the creation into a pending proposal to the opponent.
        const qint64 opponentId = intOfInFriendlyProposal(opponent->owner, "id");
        // A proposal matches on three counts: from the manager, to the opponent's owner, and with
        // statut 0, still pending. Without a match the value stays empty and the check after the
        // loop fails.
        std::optional<QJsonObject> proposition;
        for (const QJsonObject &stored : session.server().store().all(QStringLiteral("propositions")))
            if (intOfInFriendlyProposal(stored, "id_proposeur") == managerId &&
                intOfInFriendlyProposal(stored, "id_proposee") == opponentId &&
                intOfInFriendlyProposal(stored, "statut") == 0)
                proposition = stored;
        QVERIFY(proposition);
        const qint64 propositionId = intOfInFriendlyProposal(*proposition, "id");
        // id_entre leads from the proposal to its match.
        const std::optional<QJsonObject> match =
            session.server().store().find(QStringLiteral("matches"), intOfInFriendlyProposal(*proposition, "id_entre"));
        QVERIFY(match);
        QCOMPARE(intOfInFriendlyProposal(*match, "id_equipe_exterieur"), intOfInFriendlyProposal(opponent->team, "id"));
        // The first five characters hold hours and minutes, so 17:30:00 would compare as 17:30.
        QCOMPARE(match->value(QStringLiteral("heure_debut")).toString().left(5), QStringLiteral("17:30"));

        // The opponent signs in and finds it received.
        QCoro::waitFor(session.container().read(authNotifierProvider.notifier())->logout());
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/login"), networkTimeout);
        QVERIFY(session.signIn(opponent->owner.value(QStringLiteral("email")).toString(), kOpponentPassword));
        Navigation(session.container()).go(QStringLiteral("/propositions"));
        PropositionsScreen *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shown<PropositionsScreen>(&root)), networkTimeout);
        PropositionCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = cardOfInFriendlyProposal(screen, propositionId)), networkTimeout);
        QVERIFY(card->acceptButton());
        QTest::mouseClick(card->acceptButton(), Qt::LeftButton);
        // The click can return before the server has recorded the answer, so the store is read
        // again until statut goes from 0 to 1.
        QTRY_COMPARE_WITH_TIMEOUT(
            intOfInFriendlyProposal(*session.server().store().find(QStringLiteral("propositions"), propositionId),
                                    "statut"),
            1, networkTimeout);
        // The list read again shows it accepted, without buttons.
        QTRY_VERIFY_WITH_TIMEOUT((card = cardOfInFriendlyProposal(screen, propositionId)) && !card->acceptButton(),
                                 networkTimeout);
    }
};

KELZA_TEST_MAIN(TestFriendlyProposal)
#include "tst_friendly_proposal.moc"
