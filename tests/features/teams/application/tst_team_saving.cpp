/*
 * Runs saveTeam against a loopback server and checks how saving a team combines with sending its
 * logo. Each test scripts the answers of the server, runs the task with the fixture's container,
 * then looks at the result and at the requests received on each path. The routes are set before
 * the task starts, since their answers decide which branch it takes.
 */
#include "core/network/failure.h"
#include "features/teams/application/team_saving.h"
#include "platform/providers/provider_container.h"
#include "support/container_fixture.h"
#include "support/loopback_server.h"
#include "support/pending_work.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

const QString teamsPath = QStringLiteral("/api/teams");
const QString teamPath = QStringLiteral("/api/teams/12");
const QString logoPath = QStringLiteral("/api/teams/12/logo");
const auto team12 = R"({"id": 12, "nom": "ASEC", "statut": 1})";

// Adds to the container and server a logo file on disk, which saveTeam receives by its path.
struct SavingFixture : test::ContainerFixture
{
    SavingFixture()
    {
        // The content opens with the PNG signature, so it looks like an image. The QFile closes at
        // the end of the constructor, which flushes the bytes before a test uploads them.
        QFile file(logo);
        file.open(QIODevice::WriteOnly);
        file.write("\x89PNG\r\n\x1a\nlogo");
    }

    // Built from the folder of the base class, which exists by then, and before the constructor
    // body that writes to this path.
    const QString logo = folder.filePath(QStringLiteral("logo.png"));
};

} // namespace

class TestTeamSaving : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The team is saved once, then its logo sent; a logo that fails leaves the team saved and
    // says why, without throwing (the form would save the team a second time).
    void savesTheTeamOnceThenItsLogo_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("logoStatus");
        QTest::addColumn<bool>("logoFails");

        // A 422 and a 500 on the logo must end the same way: the team is returned and logoFailure
        // is set.
        QTest::newRow("created, logo sent") << false << 200 << false;
        QTest::newRow("created, logo refused") << false << 422 << true;
        QTest::newRow("created, logo lost to a server error") << false << 500 << true;
        QTest::newRow("edited, logo refused") << true << 422 << true;
    }
    void savesTheTeamOnceThenItsLogo()
    {
        QFETCH(bool, editing);
        QFETCH(int, logoStatus);
        QFETCH(bool, logoFails);
        SavingFixture f;
        // An edit is a PUT on the team's own path, a creation a POST on the collection; saveTeam
        // chooses by whether it is given an id.
        f.server.setRoute(editing ? "PUT" : "POST", editing ? teamPath : teamsPath,
                          ScriptedResponse::json(editing ? 200 : 201, team12));
        f.server.setRoute("POST", logoPath,
                          ScriptedResponse::json(logoStatus, logoFails ? R"({"message": "Image invalide."})" : team12));

        const SavedTeam saved =
            test::awaitTask(saveTeam(&f.container, editing ? std::optional<qint64>(12) : std::nullopt,
                                     QStringLiteral("ASEC"), QStringLiteral("Abobo"), f.logo));

        QCOMPARE(saved.team.id, 12);
        QCOMPARE(bool(saved.logoFailure), logoFails);
        // The count matters as much as the result: a second request here would mean a duplicate
        // team.
        QCOMPARE(f.server.requestsTo(editing ? teamPath : teamsPath).size(), 1);
        QCOMPARE(f.server.requestsTo(logoPath).size(), 1);
    }

    void aRefusedTeamSendsNoLogo()
    {
        SavingFixture f;
        f.server.setRoute("POST", teamsPath, ScriptedResponse::json(422, R"({"message": "Nom déjà pris."})"));
        // runTask keeps the exception in the outcome, so that the requests can still be examined
        // after the failure.
        const auto outcome = test::runTask(
            saveTeam(&f.container, std::nullopt, QStringLiteral("ASEC"), QStringLiteral("Abobo"), f.logo));
        QVERIFY(outcome.threw<Failure>());
        QVERIFY(f.server.requestsTo(logoPath).isEmpty());
    }

    void aTeamWithoutLogoSendsNone()
    {
        SavingFixture f;
        f.server.setRoute("POST", teamsPath, ScriptedResponse::json(201, team12));
        const SavedTeam saved = test::awaitTask(
            saveTeam(&f.container, std::nullopt, QStringLiteral("ASEC"), QStringLiteral("Abobo"), std::nullopt));
        QCOMPARE(saved.team.id, 12);
        QVERIFY(!saved.logoFailure);
        QVERIFY(f.server.requestsTo(logoPath).isEmpty());
    }
};

KELZA_TEST_GUILESS_MAIN(TestTeamSaving)
#include "tst_team_saving.moc"
