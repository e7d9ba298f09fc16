// The administrator changes records of the local platform server from the record editor.

#include "client_session.h"
#include "shown_screen.h"

#include "core/network/failure.h"
#include "core/network/failure_conversion.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/admin_manage_screen.h"
#include "features/admin/presentation/widgets/admin_status_panel.h"
#include "features/admin/presentation/widgets/user_privileges.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle_switch.h"
#include "shared/paths/admin_paths.h"
#include "shared/widgets/status_badge.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QComboBox>

#include <QJsonObject>
#include <QTest>

#include <boost/json/object.hpp>

using namespace kelza;
using namespace kelza::e2e;

namespace {

qint64 serverUserId(ClientSession &session, const QString &email)
{
    for (const QJsonObject &user : session.server().store().all(QStringLiteral("users")))
        if (user.value(QStringLiteral("email")).toString() == email)
            return user.value(QStringLiteral("id")).toInteger();
    return 0;
}

// The editor of a record, opened over the page shown, once its record is there.
AdminManageScreen *openEditor(ClientSession &session, QWidget &root, AdminEntity entity, qint64 id)
{
    Navigation(session.container()).open(admin_paths::manage(entity.key(), id));
    AdminManageScreen *editor = nullptr;
    const bool loaded = QTest::qWaitFor(
        [&] {
            editor = shown<AdminManageScreen>(&root);
            return editor && editor->recordView()->face() == ui::AsyncView::Face::Data;
        },
        networkTimeout);
    return loaded ? editor : nullptr;
}

} // namespace

class TestAdminRecordEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // A team disqualified from its editor shows its new status in the teams list read again.
    void disqualifiesATeam()
    {
        ClientSession session;
        QVERIFY(session.signIn(adminEmail, adminPassword));
        QWidget &root = session.showRoot();
        // What the teams table watches.
        auto teams = session.container().listen(adminTeamsProvider, [](const auto &) {});
        QTRY_VERIFY_WITH_TIMEOUT(teams.read().hasValue(), networkTimeout);
        const AdminTeamRow team = teams.read().value().data.first();
        QVERIFY(team.statut != 2);

        AdminManageScreen *editor = openEditor(session, root, AdminEntity::equipes, team.id);
        QVERIFY(editor);
        editor->choose(2);
        QCOMPARE(editor->statusChoice()->comboBox()->currentText(), QStringLiteral("Disqualifié"));
        QTest::mouseClick(editor->updateButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(test::snackText(editor), QStringLiteral("Statut mis à jour."), networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(editor->statusPanel()->label()->text(), QStringLiteral("Disqualifié"),
                                  networkTimeout);
        QVERIFY(!editor->updateButton()->isEnabled());
        QVERIFY(Navigation(session.container()).pop());
        QTRY_VERIFY_WITH_TIMEOUT(teams.read().hasValue() && !teams.read().isLoading() &&
                                     teams.read().value().data.first().statut == 2,
                                 networkTimeout);
    }

    // Blocking the demo manager refuses the next sign-in; the other administrator loses the
    // role, the last one keeps it with the server's message.
    void blocksAndRevokes()
    {
        ClientSession session;
        QVERIFY(session.signIn(adminEmail, adminPassword));
        QWidget &root = session.showRoot();

        AdminManageScreen *editor =
            openEditor(session, root, AdminEntity::utilisateurs, serverUserId(session, managerEmail));
        QVERIFY(editor);
        QVERIFY(!editor->privileges()->blockedSwitch()->isChecked());
        QTest::mouseClick(editor->privileges()->blockedSwitch(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(test::snackText(editor), QStringLiteral("Compte bloqué."), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(editor->privileges()->blockedSwitch()->isChecked(), networkTimeout);
        QVERIFY(editor->statusPanel()->blockedBadge()->isVisibleTo(editor->statusPanel()));
        const auto refused = test::runTask(transportErrorsAsFailures(session.api().post<boost::json::object>(
            QStringLiteral("/auth/login"),
            boost::json::object{{"EmailOuTelephone", "gestionnaire@kelza.test"}, {"pass", "Coach-2026"}})));
        QCOMPARE(refused.errorAs<Failure>()->statusCode(), 403);
        QVERIFY(Navigation(session.container()).pop());

        editor = openEditor(session, root, AdminEntity::utilisateurs,
                            serverUserId(session, QStringLiteral("rokia.sylla@kelza.test")));
        QVERIFY(editor);
        QVERIFY(editor->privileges()->adminSwitch()->isChecked());
        QTest::mouseClick(editor->privileges()->adminSwitch(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(test::snackText(editor), QStringLiteral("Rôle administrateur révoqué."),
                                  networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->privileges()->adminSwitch()->isChecked(), networkTimeout);
        QVERIFY(Navigation(session.container()).pop());

        editor = openEditor(session, root, AdminEntity::utilisateurs, serverUserId(session, adminEmail));
        QVERIFY(editor);
        QVERIFY(editor->privileges()->adminSwitch()->isChecked());
        QTest::mouseClick(editor->privileges()->adminSwitch(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(test::snackText(editor),
                                  QStringLiteral("Impossible de retirer le dernier administrateur."), networkTimeout);
        QTRY_VERIFY(!editor->isBusy());
        QVERIFY(editor->privileges()->adminSwitch()->isChecked());
    }
};

KELZA_TEST_MAIN(TestAdminRecordEditor)
#include "tst_admin_record_editor.moc"
