/*
 * Plays the team page from both sides against a local server: an owner who adds members and
 * records performances, then another account that sees fewer tabs and can only be a visitor there.
 * Actions go through the page's widgets, and their effects are read back from the server's store
 * or its replies as well as from the screen. The first scenario is one long chain, in which the
 * member created at the start is the one evaluated later. The second starts from demo data, to
 * replace an evaluation that already exists.
 */
#include "client_session.h"

#include "features/auth/application/auth_providers.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/team_detail/create_member_dialog.h"
#include "features/teams/presentation/team_detail/team_add_member_tab.h"
#include "features/teams/presentation/team_detail/team_detail_screen.h"
#include "features/teams/presentation/team_detail/team_performances_tab.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/person_card.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString kTeamName = QStringLiteral("Étoile d'Adjamé");

// Gives the team page on screen, or null. Pages that exist but are hidden are passed over, and
// callers poll this, because navigation and loading take several turns of the event loop.
TeamDetailScreen *shownTeamPage(ClientSession &session)
{
    for (TeamDetailScreen *screen : session.showRoot().findChildren<TeamDetailScreen *>())
        if (screen->isVisible())
            return screen;
    return nullptr;
}

// The ids of the team's members on the server.
QList<qint64> serverMembers(ClientSession &session, qint64 teamId)
{
    // A position links a user to a team, so membership is read from the positions and not from the
    // users. A user with two positions in the team would be listed twice.
    QList<qint64> ids;
    for (const QJsonObject &position : session.server().store().all(QStringLiteral("positions")))
        if (position.value(QStringLiteral("id_equipe")).toInteger() == teamId)
            ids.append(position.value(QStringLiteral("id_utilisateur")).toInteger());
    return ids;
}

} // namespace

class TestTeamPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The steps depend on each other: the team created here gains a member, that member is
    // evaluated, and only then does the session change to an account that does not own the team.
    void ownerRunsTheTeamAndVisitorsSeeLess()
    {
        ClientSession session;
        // A null loader replaces the one that fetches pictures, before signing in builds the
        // screens that could ask for it.
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn());
        // The administrator's own team, made on the server.
        const Team team =
            test::awaitTask(session.container().read(teamsRepositoryProvider)->create(kTeamName, std::nullopt));
        QVERIFY(team.id > 0);

        // The team was made through the repository, not the creation form, so the page has to be
        // opened by its path.
        Navigation(session.container()).open(QStringLiteral("/teams/%1").arg(team.id));
        TeamDetailScreen *page = nullptr;
        // Five tabs are the owner's view. Waiting for the count, and not just for the page, also
        // waits until the page knows who is looking at it.
        QVERIFY(QTest::qWaitFor([&] { return (page = shownTeamPage(session)) && page->tabs().size() == 5; },
                                networkTimeout));

        // Creates a member: the password is shown once, and the account is in the team.
        page->switchTo(TeamTab::members);
        // The button of the header on screen: a header the loaded list replaces goes a turn later.
        QAbstractButton *create = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((create = page->findChild<QAbstractButton *>(QStringLiteral("createMemberButton"))) &&
                                     create->isVisible(),
                                 networkTimeout);
        QTest::mouseClick(create, Qt::LeftButton);
        // Looked up right after the click, so the dialog must open without running an event loop
        // of its own; with one, the click would not return until the dialog was closed.
        auto *dialog = qobject_cast<CreateMemberDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QTest::keyClicks(dialog->prenomsField()->lineEdit(), QStringLiteral("Aya"));
        QTest::keyClicks(dialog->nomField()->lineEdit(), QStringLiteral("Kouassi"));
        QTest::keyClicks(dialog->emailField()->lineEdit(), QStringLiteral("aya.kouassi@kelza.test"));
        QTest::keyClicks(dialog->telephoneField()->lineEdit(), QStringLiteral("+2250700009911"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QLabel *password = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Asks for the active modal widget at each poll instead of keeping `dialog`, since
                // the password may appear in another window, and there may be none in between.
                QWidget *modal = QApplication::activeModalWidget();
                password = modal ? modal->findChild<QLabel *>(QStringLiteral("temporaryPassword")) : nullptr;
                return password != nullptr;
            },
            networkTimeout));
        QCOMPARE(password->text().size(), 8);
        const auto created = session.server().store().findFirst(QStringLiteral("users"), [](const QJsonObject &u) {
            return u.value(QStringLiteral("email")).toString() == u"aya.kouassi@kelza.test";
        });
        // The e-mail typed above identifies the new account; its id is needed here and again for
        // the performance.
        QVERIFY(created);
        const qint64 createdId = created->value(QStringLiteral("id")).toInteger();
        QVERIFY(serverMembers(session, team.id).contains(createdId));
        // Closed before going on, because a modal window keeps user input from the page behind it.
        QApplication::activeModalWidget()->close();

        // Adds an existing user through the integration sheet.
        page->switchTo(TeamTab::add);
        auto *addTab = qobject_cast<TeamAddMemberTab *>(page->tabView(TeamTab::add));
        QTRY_VERIFY_WITH_TIMEOUT(!addTab->shownUsers().isEmpty(), networkTimeout);
        // Copied by value: the list shown loses this user once the integration succeeds, and the
        // copy is still compared afterwards.
        const PlayerUser chosen = addTab->shownUsers().first();
        ui::BottomSheet *sheet = addTab->integrate(chosen);
        QTest::mouseClick(sheet->findChild<IntegrationSheet *>()->confirmButton(), Qt::LeftButton);
        // First the server's membership, then the tab's list: the user has to disappear from those
        // still offered, or they could be added a second time.
        QTRY_VERIFY_WITH_TIMEOUT(serverMembers(session, team.id).contains(chosen.id), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!addTab->shownUsers().contains(chosen), networkTimeout);

        // Records a performance of the created member.
        page->switchTo(TeamTab::performances);
        auto *performances = qobject_cast<TeamPerformancesTab *>(page->tabView(TeamTab::performances));
        performances->selectSkill(
            SelectedSkill{QStringLiteral("SPD (Speed)"), QStringLiteral("Vitesse"), QStringLiteral("Physiques")});
        // This pointer is used again after the save, so the tab has to update the row in place and
        // not rebuild it.
        PerformanceRow *row = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (PerformanceRow *r : performances->rows())
                    if (r->property("userId").toLongLong() == createdId)
                        row = r;
                return row != nullptr;
            },
            networkTimeout));
        // Entered with a decimal comma. The server must store 72.5, while the label shows it
        // rounded: "73".
        row->valueField()->setText(QStringLiteral("72,5"));
        QTest::mouseClick(row->saveButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(row->valueLabel()->text(), QStringLiteral("73"), networkTimeout);
        const QJsonObject stats = session.serverGet(QStringLiteral("/teams/%1/member-stats").arg(team.id));
        // Looks for both the member and the value in one entry. 72.5 has an exact binary form, so
        // comparing it with `==` is reliable.
        bool recorded = false;
        for (const QJsonValue &skill : stats.value(QStringLiteral("skills")).toArray())
            recorded = recorded ||
                (skill[QStringLiteral("id_utilisateur")].toInteger() == createdId &&
                 skill[QStringLiteral("valeur")].toDouble() == 72.5);
        QVERIFY(recorded);

        // Another manager is a visitor here: three tabs.
        const auto notifier = session.container().read(authNotifierProvider.notifier());
        test::awaitTask(notifier->logout());
        // The next login starts only once the router has left the team's page, so the two sessions
        // do not overlap.
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/login"), networkTimeout);
        test::awaitTask(notifier->login(QStringLiteral("gestionnaire@kelza.test"), QStringLiteral("Coach-2026")));
        QTRY_VERIFY_WITH_TIMEOUT(session.shownShell(), networkTimeout);
        // Opens the add-member path on purpose: a visitor has no such tab, and the page must fall
        // back to the dashboard. `page` is assigned afresh, as the owner's page belongs to the
        // session that ended.
        Navigation(session.container()).open(QStringLiteral("/teams/%1/add-member").arg(team.id));
        QVERIFY(QTest::qWaitFor([&] { return (page = shownTeamPage(session)) && page->tabs().size() == 3; },
                                networkTimeout));
        QCOMPARE(page->currentTab(), TeamTab::dashboard);

        // The visitor follows the team.
        QAbstractButton *follow = nullptr;
        // The button is recognised by its text, which also proves that the visitor does not follow
        // the team yet.
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (QAbstractButton *button : page->findChildren<QAbstractButton *>())
                    if (button->isVisible() && button->text() == u"Suivre cette équipe")
                        follow = button;
                return follow != nullptr;
            },
            networkTimeout));
        QTest::mouseClick(follow, Qt::LeftButton);
        // The team was created in this test, so this visitor is its first follower and the label
        // is in the singular.
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QLabel *label : page->findChildren<QLabel *>())
                    if (label->isVisible() && label->text() == u"1 abonné")
                        return true;
                return false;
            },
            networkTimeout));
    }

    // Evaluates a player who already has a value for the skill, and checks that the new value
    // takes the place of the old one on screen.
    void aNewEvaluationOfAnEvaluatedPlayerIsShown()
    {
        ClientSession session;
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn(managerEmail, managerPassword));
        devserver::RecordStore &store = session.server().store();
        const qint64 managerId = store
                                     .findFirst(QStringLiteral("users"),
                                                [](const QJsonObject &u) {
                                                    return u.value(QStringLiteral("email")).toString() == managerEmail;
                                                })
                                     ->value(QStringLiteral("id"))
                                     .toInteger();
        const qint64 teamId =
            store
                .findFirst(QStringLiteral("teams"),
                           [managerId](const QJsonObject &t) {
                               return t.value(QStringLiteral("id_utilisateur")).toInteger() == managerId;
                           })
                ->value(QStringLiteral("id"))
                .toInteger();
        // A member of the team the demo already evaluated.
        const QList<qint64> members = serverMembers(session, teamId);
        // Takes any recorded skill whose player belongs to the team. The list of members is
        // captured by reference, which holds because the search runs before this statement ends.
        const auto evaluated = store.findFirst(QStringLiteral("skills"), [&members](const QJsonObject &skill) {
            return members.contains(skill.value(QStringLiteral("id_utilisateur")).toInteger());
        });
        QVERIFY(evaluated);
        const qint64 userId = evaluated->value(QStringLiteral("id_utilisateur")).toInteger();

        Navigation(session.container()).open(QStringLiteral("/teams/%1/performances").arg(teamId));
        TeamDetailScreen *page = nullptr;
        // The path names the tab: waiting for `currentTab()` checks that the link leads there
        // without a call to `switchTo`.
        QVERIFY(QTest::qWaitFor(
            [&] { return (page = shownTeamPage(session)) && page->currentTab() == TeamTab::performances; },
            networkTimeout));
        auto *performances = qobject_cast<TeamPerformancesTab *>(page->tabView(TeamTab::performances));
        // Category, performance and type, in that order, must be those of the stored record, as in
        // "SPD (Speed)", "Vitesse", "Physiques" above; otherwise the old value would not be
        // displayed.
        performances->selectSkill(SelectedSkill{evaluated->value(QStringLiteral("categorie")).toString(),
                                                evaluated->value(QStringLiteral("performance")).toString(),
                                                evaluated->value(QStringLiteral("type")).toString()});
        PerformanceRow *row = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // A row showing "—" has no value yet. Waiting for another text makes sure that
                // this is a second evaluation and not a first one.
                for (PerformanceRow *r : performances->rows())
                    if (r->property("userId").toLongLong() == userId && r->valueLabel()->text() != u"—")
                        row = r;
                return row != nullptr;
            },
            networkTimeout));
        // Were the old value already 12, the last check would pass without anything being saved.
        QVERIFY(row->valueLabel()->text() != u"12");

        row->valueField()->setText(QStringLiteral("12"));
        row->saveButton()->click(); // the row may lie below the visible part of the list
        QTRY_COMPARE_WITH_TIMEOUT(row->valueLabel()->text(), QStringLiteral("12"), networkTimeout);
    }
};

KELZA_TEST_MAIN(TestTeamPage)
#include "tst_team_page.moc"
