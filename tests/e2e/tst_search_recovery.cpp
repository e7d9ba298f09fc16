// A search made while the server is stopped: the list says that what it shows is not the
// answer, and applies the search once the server is back, without any action of the user.

#include "client_session.h"
#include "shown_screen.h"

#include "core/network/failure.h"
#include "core/sync/sync_service.h"
#include "features/admin/presentation/screens/admin_users_screen.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sync_banner.h"
#include "features/players/presentation/users_directory_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/failed_reload_notice.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "shared/paths/admin_paths.h"
#include "shared/widgets/people_filters.h"
#include "support/event_woken_wait.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

template<typename Screen>
Screen *openScreen(ClientSession &session, const QString &path)
{
    Navigation(session.container()).go(path);
    Screen *screen = nullptr;
    if (!test::waitWokenFor([&] { return (screen = shown<Screen>(&session.showRoot())) != nullptr; }, networkTimeout))
        return nullptr;
    return screen;
}

// The ids of the users of the first page the server answers to `pathAndQuery`.
QList<qint64> serverUserIds(ClientSession &session, const QString &pathAndQuery)
{
    QList<qint64> ids;
    for (const QJsonValue &row : session.serverGet(pathAndQuery).value(QStringLiteral("data")).toArray())
        ids.append(row.toObject().value(QStringLiteral("id")).toInteger());
    return ids;
}

template<typename Row>
QList<qint64> shownUserIds(const ui::RecordList<Row> &list)
{
    QList<qint64> ids;
    for (const Row &row : list.shownRecords())
        ids.append(row.id);
    return ids;
}

// Types `text` and Enter in `field`, as the user does.
void search(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// The server stops; `act` runs; the shell sees the server gone.
bool whileTheServerIsStopped(ClientSession &session, const std::function<void()> &act)
{
    session.server().goOffline();
    act();
    return test::waitWokenFor(
        [&session] {
            const SyncStatus status = session.shownShell()->banner()->status();
            return status == SyncStatus::error || status == SyncStatus::offline;
        },
        networkTimeout);
}

// The server comes back and a sync finds it.
bool serverBack(ClientSession &session)
{
    if (!session.server().goOnline())
        return false;
    QCoro::waitFor(session.container().read(syncServiceProvider)->syncNow());
    return true;
}

} // namespace

class TestSearchRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // Administration, users: the page shown before the search stays under the notice that it
    // is not the answer; the search is applied when the server is back, and the notice goes.
    void adminUsersSearchAppliedWhenTheServerIsBack()
    {
        ClientSession session;
        QVERIFY(session.signIn());
        session.showRoot().resize(1300, 800);
        auto *users = openScreen<AdminUsersScreen>(session, admin_paths::users());
        QVERIFY(users);
        AdminListPage<AdminUserRow> &list = *users->list();
        const QList<qint64> everybody = serverUserIds(session, QStringLiteral("/admin/users"));
        const QList<qint64> found = serverUserIds(session, QStringLiteral("/admin/users?search=Kon"));
        QVERIFY(!found.isEmpty() && found != everybody);
        QTRY_COMPARE_WITH_TIMEOUT(shownUserIds(list), everybody, networkTimeout);

        QVERIFY(
            whileTheServerIsStopped(session, [&] { search(users->searchField()->lineEdit(), QStringLiteral("Kon")); }));
        QTRY_VERIFY_WITH_TIMEOUT(list.showsFailedReload(), networkTimeout);
        QVERIFY(list.failedReloadNotice()->isVisible());
        QCOMPARE(list.failedReloadNotice()->message(), Failure::noConnection().message());
        QCOMPARE(shownUserIds(list), everybody);

        QVERIFY(serverBack(session));
        QTRY_COMPARE_WITH_TIMEOUT(shownUserIds(list), found, networkTimeout);
        QVERIFY(!list.showsFailedReload());
        QVERIFY(!list.failedReloadNotice()->isVisible());
        QCOMPARE(users->searchField()->lineEdit()->text(), QStringLiteral("Kon"));
    }

    // The users directory: the failed search shows its error in place of the list; the search
    // is applied when the server is back.
    void directorySearchAppliedWhenTheServerIsBack()
    {
        ClientSession session;
        QVERIFY(session.signIn());
        session.showRoot().resize(1300, 800);
        auto *directory = openScreen<UsersDirectoryScreen>(session, QStringLiteral("/users"));
        QVERIFY(directory);
        ui::RecordList<PlayerUser> &list = *directory->list();
        QTRY_COMPARE_WITH_TIMEOUT(shownUserIds(list), serverUserIds(session, QStringLiteral("/users?page=1")),
                                  networkTimeout);
        const QList<qint64> found = serverUserIds(session, QStringLiteral("/users?search=ciss&page=1"));
        QVERIFY(!found.isEmpty());

        QVERIFY(whileTheServerIsStopped(
            session, [&] { search(directory->filters()->searchField()->lineEdit(), QStringLiteral("ciss")); }));
        QTRY_COMPARE_WITH_TIMEOUT(list.face(), ui::ListTemplate::Face::Error, networkTimeout);

        QVERIFY(serverBack(session));
        QTRY_COMPARE_WITH_TIMEOUT(shownUserIds(list), found, networkTimeout);
        QCOMPARE(list.face(), ui::ListTemplate::Face::Data);
    }
};

KELZA_TEST_MAIN(TestSearchRecovery)
#include "tst_search_recovery.moc"
