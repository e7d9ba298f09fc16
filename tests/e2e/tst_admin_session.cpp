// The administrator's client reads and changes the administration tables and the plans of the
// local platform server through the real repositories; every demo answer reads without error.

#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "dev_server.h"
#include "features/admin/data/admin_repository.h"
#include "features/admin/data/plans_repository.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_type_error.h"
#include "support/demo_server_folder.h"
#include "support/in_memory_credential_store.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace kelza;

namespace {

const QString adminsOnlyMessage = QStringLiteral("Accès réservé aux administrateurs.");

// A fresh copy of the demo data served locally, and a client signed in on it.
struct AdminSession
{
    explicit AdminSession(const char *email = "admin@kelza.test", const char *password = "Admin-2026")
    {
        test::DemoServerFolder::copyTo(folder.path());
        devserver::DevServer::Options options;
        options.dataDir = folder.path();
        options.console = [](const QString &) {};
        server = std::make_unique<devserver::DevServer>(options);
        if (!server->start(QHostAddress::LocalHost, 0))
            throw std::runtime_error("the local server did not start");
        api = std::make_unique<ApiClient>(
            std::make_shared<test::InMemoryCredentialStore>(), std::make_shared<test::VirtualSleeper>(),
            ApiClientOptions{QStringLiteral("http://127.0.0.1:%1/api").arg(server->port())});
        const auto answer = test::awaitTask(api->post<boost::json::object>(
            QStringLiteral("/auth/login"), boost::json::object{{"EmailOuTelephone", email}, {"pass", password}}));
        api->setAuthToken(json::toQString(answer.data->at("token").as_string()));
        admin = std::make_unique<AdminRepository>(*api);
        plans = std::make_unique<PlansRepository>(*api);
    }

    qint64 userIdOf(const QString &email)
    {
        AdminUsersQuery query;
        query.search = email;
        const auto found = test::awaitTask(admin->fetchUsers(query));
        return found.data.isEmpty() ? 0 : found.data.first().id;
    }

    test::TemporaryFolder folder;
    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<AdminRepository> admin;
    std::unique_ptr<PlansRepository> plans;
};

// Every row of every page of a table, read through `fetch(page)`; the target of each row too.
template<typename Row, typename Fetch>
QList<Row> everyRow(Fetch fetch)
{
    QList<Row> rows;
    qint64 lastPage = 1;
    for (qint64 page = 1; page <= lastPage; ++page) {
        const PagedResult<Row> result = test::awaitTask(fetch(page));
        lastPage = result.lastPage;
        rows += result.data;
    }
    return rows;
}

} // namespace

class TstAdminSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void readsThePageTwoOfEachTable()
    {
        AdminSession session;
        AdminUsersQuery second;
        second.page = 2;
        const auto users = test::awaitTask(session.admin->fetchUsers(second));
        QCOMPARE(users.currentPage, 2);
        QCOMPARE(users.data.size(), 15);
        QCOMPARE(users.total, 64);
        QCOMPARE(users.lastPage, 5);
        const auto teams = test::awaitTask(session.admin->fetchTeams({}, QStringLiteral("asc"), 2));
        QCOMPARE((QList<qint64>{teams.currentPage, teams.lastPage, teams.total, qint64(teams.data.size())}),
                 (QList<qint64>{2, 2, 17, 2}));
        const auto venues = test::awaitTask(session.admin->fetchFields({}, QStringLiteral("asc"), 2));
        QCOMPARE((QList<qint64>{venues.currentPage, venues.lastPage, venues.total, qint64(venues.data.size())}),
                 (QList<qint64>{2, 2, 13, 1}));
        AdminCompetitionsQuery competitions;
        competitions.page = 2;
        const auto page = test::awaitTask(session.admin->fetchCompetitions(competitions));
        QCOMPARE((QList<qint64>{page.currentPage, page.lastPage, page.total, qint64(page.data.size())}),
                 (QList<qint64>{2, 3, 13, 6}));
    }

    void everyDemoAnswerReads()
    {
        AdminSession session;
        AdminRepository &admin = *session.admin;
        try {
            const auto users = everyRow<AdminUserRow>([&admin](qint64 page) {
                AdminUsersQuery query;
                query.page = page;
                return admin.fetchUsers(query);
            });
            QCOMPARE(users.size(), 64);
            for (const AdminUserRow &row : users)
                QCOMPARE(test::awaitTask(admin.fetchTarget(AdminEntity::utilisateurs, row.id)).isAdmin, row.isAdmin);
            const auto teams = everyRow<AdminTeamRow>(
                [&admin](qint64 page) { return admin.fetchTeams({}, QStringLiteral("desc"), page); });
            QCOMPARE(teams.size(), 17);
            for (const AdminTeamRow &row : teams)
                QCOMPARE(test::awaitTask(admin.fetchTarget(AdminEntity::equipes, row.id)).statut, row.statut);
            const auto venues = everyRow<AdminFieldRow>(
                [&admin](qint64 page) { return admin.fetchFields({}, QStringLiteral("asc"), page); });
            QCOMPARE(venues.size(), 13);
            for (const AdminFieldRow &row : venues)
                QCOMPARE(test::awaitTask(admin.fetchTarget(AdminEntity::terrains, row.id)).title, row.nomTerrain);
            const auto competitions = everyRow<AdminCompetitionRow>([&admin](qint64 page) {
                AdminCompetitionsQuery query;
                query.page = page;
                return admin.fetchCompetitions(query);
            });
            QCOMPARE(competitions.size(), 13);
            for (const AdminCompetitionRow &row : competitions)
                QCOMPARE(test::awaitTask(admin.fetchTarget(AdminEntity::competitions, row.id)).statut, row.statut);
            QCOMPARE(test::awaitTask(session.plans->fetchAll()).size(), 6);
        } catch (const json::JsonTypeError &error) {
            QFAIL(error.what());
        }
    }

    void aTeamStatusChangedReadsBack()
    {
        AdminSession session;
        const auto teams =
            test::awaitTask(session.admin->fetchTeams(QStringLiteral("Plateau"), QStringLiteral("asc"), 1));
        QVERIFY(!teams.data.isEmpty());
        const qint64 id = teams.data.first().id;
        test::awaitTask(session.admin->updateStatus(AdminEntity::equipes, id, 2));
        QCOMPARE(test::awaitTask(session.admin->fetchTarget(AdminEntity::equipes, id)).statut, 2);
        const auto again =
            test::awaitTask(session.admin->fetchTeams(QStringLiteral("Plateau"), QStringLiteral("asc"), 1));
        QCOMPARE(again.data.first().statut, 2);

        const auto refused = test::runTask(session.admin->updateStatus(AdminEntity::equipes, id, 4));
        QCOMPARE(refused.errorAs<Failure>()->statusCode(), 422);
        QCOMPARE(test::awaitTask(session.admin->fetchTarget(AdminEntity::equipes, id)).statut, 2);
    }

    void theRoleIsGrantedThenRevoked()
    {
        AdminSession session;
        const qint64 manager = session.userIdOf(QStringLiteral("gestionnaire@kelza.test"));
        QVERIFY(manager > 0);
        QVERIFY(!test::awaitTask(session.admin->fetchTarget(AdminEntity::utilisateurs, manager)).isAdmin);
        test::awaitTask(session.admin->grantAdmin(manager));
        QVERIFY(test::awaitTask(session.admin->fetchTarget(AdminEntity::utilisateurs, manager)).isAdmin);
        test::awaitTask(session.admin->revokeAdmin(manager));
        QVERIFY(!test::awaitTask(session.admin->fetchTarget(AdminEntity::utilisateurs, manager)).isAdmin);
    }

    void theLastAdministratorStays()
    {
        AdminSession session;
        const qint64 self = session.userIdOf(QStringLiteral("admin@kelza.test"));
        const qint64 other = session.userIdOf(QStringLiteral("rokia.sylla@kelza.test"));
        test::awaitTask(session.admin->revokeAdmin(other));
        const auto revoked = test::runTask(session.admin->revokeAdmin(self));
        QCOMPARE(revoked.errorAs<Failure>()->statusCode(), 422);
        QCOMPARE(revoked.errorAs<Failure>()->message(),
                 QStringLiteral("Impossible de retirer le dernier administrateur."));
        const auto blocked = test::runTask(session.admin->setUserBlocked(self, true));
        QCOMPARE(blocked.errorAs<Failure>()->statusCode(), 422);
        QVERIFY(test::awaitTask(session.admin->fetchTarget(AdminEntity::utilisateurs, self)).isAdmin);
    }

    void aPlanIsCreatedWithItsPicture()
    {
        AdminSession session;
        const QString path = session.folder.filePath(QStringLiteral("prepared.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p'));
        file.close();
        const Plan plan = test::awaitTask(session.plans->create(QStringLiteral("Tournoi"), 2500.5, QString(),
                                                                PickedFile{path, QStringLiteral("affiche.png")}, 1));
        QVERIFY(plan.image && plan.image->startsWith(QStringLiteral("plans/plan_%1_").arg(plan.id)));
        QCOMPARE(plan.prix, 2500.5);
        QCOMPARE(plan.description, std::nullopt);
        const Plan inactive = test::awaitTask(session.plans->update(plan.id, 0));
        QCOMPARE(inactive.statut, 0);
        QCOMPARE(inactive.nom, QStringLiteral("Tournoi"));
        QCOMPARE(test::awaitTask(session.plans->fetchAll()).size(), 7);
        test::awaitTask(session.plans->deletePlan(plan.id));
        QCOMPARE(test::awaitTask(session.plans->fetchAll()).size(), 6);
    }

    void theManagerIsRefused()
    {
        AdminSession session("gestionnaire@kelza.test", "Coach-2026");
        const auto listing = test::runTask(session.admin->fetchUsers());
        QCOMPARE(listing.errorAs<Failure>()->message(), adminsOnlyMessage);
        QCOMPARE(listing.errorAs<Failure>()->statusCode(), 403);
        const auto plans = test::runTask(session.plans->fetchAll());
        QCOMPARE(plans.errorAs<Failure>()->message(), adminsOnlyMessage);
    }
};

KELZA_TEST_GUILESS_MAIN(TstAdminSession)
#include "tst_admin_session.moc"
