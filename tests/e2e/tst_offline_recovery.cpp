#include "client_session.h"
#include "shown_screen.h"

#include "core/network/failure.h"
#include "core/sync/sync_retry_schedule.h"
#include "core/sync/sync_service.h"
#include "features/activities/presentation/screens/activities_list_screen.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sync_banner.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/data/teams_repository.h"
#include "features/teams/presentation/create_team_screen.h"
#include "features/teams/presentation/team_detail/team_detail_screen.h"
#include "features/teams/presentation/teams_list_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/input_decorator.h"
#include "platform/ui/list_template.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "router/route_lists.h"
#include "shared/widgets/error_state.h"
#include "support/event_woken_wait.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

qsizetype serverTeamsNamedInOfflineRecovery(ClientSession &session, const QString &name)
{
    qsizetype count = 0;
    for (const QJsonObject &team : session.server().store().all(QStringLiteral("teams")))
        count += team.value(QStringLiteral("nom")).toString() == name ? 1 : 0;
    return count;
}

// Every text a user can read under `root`: labels, buttons, fields (label, hint, error),
// tool tips.
QStringList readableTexts(QWidget *root)
{
    QStringList texts;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (!widget->toolTip().isEmpty())
            texts.append(widget->toolTip());
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts.append(label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts.append(button->text());
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            texts.append({edit->text(), edit->placeholderText()});
        else if (auto *field = qobject_cast<ui::InputDecorator *>(widget))
            texts.append({field->label(), field->errorText()});
    }
    texts.removeAll(QString());
    return texts;
}

// The texts a developer wrote for the log: an error's class, a request's method and path.
bool isDevelopersText(const QString &text)
{
    static const QRegularExpression request(QStringLiteral("\\b(GET|POST|PUT|PATCH|DELETE|HEAD)\\s+/"));
    return text.contains(QStringLiteral("TransportError")) || text.contains(QStringLiteral("JsonTypeError")) ||
        request.match(text).hasMatch();
}

// Runs the event loop until what `root` shows has stayed the same for a few turns (the
// server is stopped: every request ends at once), at most a few seconds.
QStringList settledTexts(QWidget *root)
{
    QStringList texts = readableTexts(root);
    int unchanged = 0;
    for (int turn = 0; turn < 200 && unchanged < 10; ++turn) {
        QTest::qWait(10);
        const QStringList now = readableTexts(root);
        unchanged = now == texts ? unchanged + 1 : 0;
        texts = now;
    }
    return texts;
}

// Signs the manager in with the teams pulled, and waits for the first sync to end.
bool signInAsManager(ClientSession &session)
{
    return session.signIn(managerEmail, managerPassword) &&
        test::waitWokenFor([&session] { return session.endedSyncRuns() >= 1; }, networkTimeout);
}

TeamsListScreen *openTeams(ClientSession &session)
{
    Navigation(session.container()).go(QStringLiteral("/teams"));
    TeamsListScreen *list = nullptr;
    if (!test::waitWokenFor([&] { return (list = shown<TeamsListScreen>(&session.showRoot())) != nullptr; },
                            networkTimeout))
        return nullptr;
    return list;
}

// From the list, creates a team through its form; true once the form has closed.
bool createTeam(ClientSession &session, TeamsListScreen *list, const QString &name)
{
    auto *create = list->findChild<QPushButton *>(QStringLiteral("createTeamAction"));
    if (!test::waitWokenFor([&] { return create->isVisible(); }, networkTimeout))
        return false;
    QTest::mouseClick(create, Qt::LeftButton);
    CreateTeamScreen *form = nullptr;
    if (!test::waitWokenFor([&] { return (form = shown<CreateTeamScreen>(&session.showRoot())) != nullptr; },
                            networkTimeout))
        return false;
    form->nameField()->setText(name);
    form->placeField()->setText(QStringLiteral("Yopougon"));
    form->termsBox()->setChecked(true);
    QTest::mouseClick(form->form()->submitButton(), Qt::LeftButton);
    return test::waitWokenFor([&] { return !shown<CreateTeamScreen>(&session.showRoot()); }, networkTimeout);
}

QString snackText(ClientSession &session)
{
    const ui::SnackBar *snack = ui::SnackBarHost::of(&session.showRoot())->current();
    return snack ? snack->message() : QString();
}

} // namespace

class TestOfflineRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The server stops while the network stays up: a team created then is queued and the
    // shell says so; the server's return is looked for within seconds while the write waits,
    // and once the server is back the team arrives with the next step, without any action of
    // the user, and the shell says it was sent; a refresh of the list sends the next one at
    // once.
    void teamQueuedWhileTheServerIsStoppedArrivesWhenItIsBack()
    {
        const QString first = QStringLiteral("Racing de Yopougon");
        const QString second = QStringLiteral("Espoir de Yopougon");
        ClientSession session({teamsSyncResource});
        QVERIFY(signInAsManager(session));
        TeamsListScreen *list = openTeams(session);
        QVERIFY(list);
        SyncBanner *banner = session.shownShell()->banner();

        session.server().goOffline();
        QVERIFY(createTeam(session, list, first));
        QTRY_COMPARE_WITH_TIMEOUT(snackText(session), AppShell::queuedNotice, networkTimeout);
        QCOMPARE(QCoro::waitFor(session.database().pendingOps()).size(), 1);
        // The banner says why, when it tries again, and that a click tries now.
        QTRY_COMPARE_WITH_TIMEOUT(banner->status(), SyncStatus::error, networkTimeout);
        QVERIFY2(banner->text().startsWith(QStringLiteral("Erreur de synchronisation : Serveur injoignable. "
                                                          "Nouvel essai à ")),
                 qPrintable(banner->text()));
        QVERIFY(banner->text().endsWith(QStringLiteral("Cliquez pour réessayer maintenant.")));
        QVERIFY(session.shownShell()->retrySchedule()->isWaiting());

        const auto looksSoon = [&session] {
            const QList<std::chrono::milliseconds> waits = session.retrySleeper().requestedWaits();
            return session.shownShell()->retrySchedule()->isWaiting() && !waits.isEmpty() &&
                waits.constLast() == SyncRetrySchedule::firstWritesDelay;
        };
        QTRY_VERIFY_WITH_TIMEOUT(looksSoon(), networkTimeout);
        QVERIFY(session.server().goOnline());
        QCOMPARE(serverTeamsNamedInOfflineRecovery(session, first), 0);
        session.retrySleeper().advance(SyncRetrySchedule::firstWritesDelay);
        QTRY_COMPARE_WITH_TIMEOUT(serverTeamsNamedInOfflineRecovery(session, first), 1, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), networkTimeout);
        QVERIFY(QCoro::waitFor(session.database().pendingOps()).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(snackText(session), AppShell::sentNotice, networkTimeout);

        // Again, and this time the user refreshes the list once the server is back.
        session.server().goOffline();
        QVERIFY(createTeam(session, list, second));
        QTRY_COMPARE_WITH_TIMEOUT(snackText(session), AppShell::queuedNotice, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(session.shownShell()->retrySchedule()->isWaiting(), networkTimeout);
        QVERIFY(session.server().goOnline());
        const qsizetype waits = session.retrySleeper().requestedWaits().size();
        list->findChild<ui::RefreshAction *>()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(serverTeamsNamedInOfflineRecovery(session, second), 1, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), networkTimeout);
        QCOMPARE(session.retrySleeper().requestedWaits().size(), waits);
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /teams")), 2);
    }

    // The activities list, opened while the server is stopped, shows its error; once a sync
    // finds the server back, the list loads again without any action of the user.
    void aListThatFailedLoadsAgainWhenTheServerIsBack()
    {
        ClientSession session({teamsSyncResource});
        QVERIFY(signInAsManager(session));
        const std::shared_ptr<SyncService> sync = session.container().read(syncServiceProvider);
        session.server().goOffline();
        QCoro::waitFor(sync->syncNow());
        QTRY_COMPARE_WITH_TIMEOUT(session.shownShell()->banner()->status(), SyncStatus::error, networkTimeout);

        Navigation(session.container()).go(QStringLiteral("/activities"));
        ActivitiesListScreen *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shown<ActivitiesListScreen>(&session.showRoot())), networkTimeout);
        auto faceOf = [screen] {
            const auto *list = screen->findChild<ui::ListTemplate *>();
            return list ? list->face() : ui::ListTemplate::Face::Loading;
        };
        QTRY_COMPARE_WITH_TIMEOUT(faceOf(), ui::ListTemplate::Face::Error, networkTimeout);

        QVERIFY(session.server().goOnline());
        QCoro::waitFor(sync->syncNow());
        QTRY_VERIFY_WITH_TIMEOUT(
            faceOf() != ui::ListTemplate::Face::Error && faceOf() != ui::ListTemplate::Face::Loading, networkTimeout);
    }

    // With the server stopped, a cached team opens: its header, and the error state with
    // "Réessayer" in the tab that needs the server. A team created offline is never asked
    // of the server.
    void cachedTeamOpensWithTheServerStopped()
    {
        ClientSession session({teamsSyncResource});
        QVERIFY(signInAsManager(session));
        const QList<Team> cached = QCoro::waitFor(session.container().read(teamsRepositoryProvider)->all());
        QVERIFY(!cached.isEmpty());
        const Team team = cached.first();

        session.server().goOffline();
        const Team local = test::awaitTask(
            session.container().read(teamsRepositoryProvider)->create(QStringLiteral("Hors ligne FC"), std::nullopt));
        QVERIFY(local.id < 0);

        for (const Team &opened : {team, local}) {
            Navigation(session.container()).go(QStringLiteral("/teams/%1").arg(opened.id));
            TeamDetailScreen *page = nullptr;
            QVERIFY(test::waitWokenFor(
                [&] { return (page = shown<TeamDetailScreen>(&session.showRoot())) && !page->tabs().isEmpty(); },
                networkTimeout));
            QLabel *name = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(
                (name = page->findChild<QLabel *>(QStringLiteral("teamName"))) && name->isVisible(), networkTimeout);
            QCOMPARE(name->text(), opened.nom);

            page->switchTo(TeamTab::members);
            QTRY_VERIFY_WITH_TIMEOUT(shown<ErrorState>(page->tabView(TeamTab::members)), networkTimeout);
            const QStringList texts = readableTexts(page->tabView(TeamTab::members));
            QVERIFY2(texts.contains(QStringLiteral("Réessayer")), qPrintable(texts.join(u'|')));
            QVERIFY2(
                texts.contains(opened.id > 0 ? Failure::noConnection().message() : TeamsRepository::notSentMessage),
                qPrintable(texts.join(u'|')));
            for (const QString &text : readableTexts(page))
                QVERIFY2(!isDevelopersText(text), qPrintable(text));
        }
        for (const QString &request : session.server().requestLog())
            QVERIFY2(!request.contains(QStringLiteral("/teams/-")), qPrintable(request));
    }

    // With the server stopped, no page shows a developer's text.
    void noPageShowsADevelopersTextWithTheServerStopped()
    {
        ClientSession session({teamsSyncResource});
        // A page that reads its data again every few seconds (a chat) waits as it would in
        // the application, not at once and without end.
        session.screenSleeper().setMode(test::VirtualSleeper::Mode::Manual);
        QVERIFY(signInAsManager(session));
        const QList<Team> cached = QCoro::waitFor(session.container().read(teamsRepositoryProvider)->all());
        QVERIFY(!cached.isEmpty());
        session.server().goOffline();

        QStringList paths = declaredRoutePaths();
        paths.sort();
        for (const QString &path : std::as_const(paths)) {
            if (path == u"/login" || path == u"/register" || path == u"/forgot-password")
                continue;
            QString location = path;
            location.replace(QStringLiteral(":type"), QStringLiteral("telephone"));
            location.replace(QStringLiteral(":table"), QStringLiteral("teams"));
            location.replace(QRegularExpression(QStringLiteral(":[A-Za-z]+")), QString::number(cached.first().id));
            Navigation(session.container()).go(location);
            for (const QString &text : settledTexts(&session.showRoot()))
                QVERIFY2(!isDevelopersText(text), qPrintable(location + QStringLiteral(": ") + text));
        }
    }
};

KELZA_TEST_MAIN(TestOfflineRecovery)
#include "tst_offline_recovery.moc"
