/*
 * Runs the calendar repository against a local HTTP server with scripted answers. A test builds a
 * Fixture, sets the answer for /api/calendar, then runs fetch() to its end through runTask() and
 * looks at the outcome or at the request the server recorded. The cases cover the query string,
 * the reading of both lists, and how an unexpected body differs from an error status.
 */
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/calendar/data/calendar_repository.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// The fewest fields these tests give a match that is to be read; spliced into larger bodies below.
const QByteArray match5 = R"({"id": 5, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20})";
const QByteArray activity7 = R"({"id": 7, "id_utilisateur": 2, "titre": "Réunion", "statut": 0})";

struct Fixture
{
    Fixture()
        : api(test::loopbackApiClient(server))
        , repository(*api)
    { }

    // Call it before fetching. An empty body is answered as a response without content, not as
    // JSON, which is how the "no body" row reaches the repository.
    void answer(int status, const QByteArray &body)
    {
        server.setRoute("GET", QStringLiteral("/api/calendar"),
                        body.isEmpty() ? ScriptedResponse::empty(status) : ScriptedResponse::json(status, body));
    }

    // Uses one fixed range and no ids. The outcome holds either the value or the exception, so a
    // test can examine a failure instead of being ended by it.
    test::TaskOutcome<CalendarData> fetch(QString search = {})
    {
        return test::runTask(
            repository.fetch(QDate(2025, 2, 24), QDate(2025, 4, 6), std::nullopt, std::nullopt, std::move(search)));
    }

    // The order of these members matters: the client is made from the server, the repository from
    // the client, and they are destroyed in reverse.
    test::LoopbackServer server;
    std::shared_ptr<ApiClient> api;
    CalendarRepository repository;
};

} // namespace

class TestCalendarRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void queries_data()
    {
        QTest::addColumn<std::optional<qint64>>("teamId");
        QTest::addColumn<std::optional<qint64>>("competitionId");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("query");
        const std::optional<qint64> none;
        QTest::newRow("range only") << none << none << QString() << "from=2025-02-24&to=2025-04-06";
        QTest::newRow("team") << std::optional<qint64>(12) << none << QString()
                              << "from=2025-02-24&to=2025-04-06&team_id=12";
        QTest::newRow("competition") << none << std::optional<qint64>(3) << QString()
                                     << "from=2025-02-24&to=2025-04-06&competition_id=3";
        // Blanks and line breaks around the text are removed before it is sent.
        QTest::newRow("search trimmed") << none << none << QStringLiteral("  Lions \n")
                                        << "from=2025-02-24&to=2025-04-06&search=Lions";
        // Nothing is left after trimming, so the parameter is dropped altogether rather than sent
        // empty.
        QTest::newRow("blank search not sent")
            << none << none << QStringLiteral(" \t ") << "from=2025-02-24&to=2025-04-06";
        // The whole query is compared as one text, so this row also fixes the order of the
        // parameters.
        QTest::newRow("all in order") << std::optional<qint64>(12) << std::optional<qint64>(3)
                                      << QStringLiteral("Coupe d'été")
                                      << "from=2025-02-24&to=2025-04-06&team_id=12&competition_id=3&search=Coupe d'été";
    }

    void queries()
    {
        QFETCH(std::optional<qint64>, teamId);
        QFETCH(std::optional<qint64>, competitionId);
        QFETCH(QString, search);
        QFETCH(QString, query);
        Fixture fixture;
        fixture.answer(200, "{}");
        QVERIFY(test::runTask(
                    fixture.repository.fetch(QDate(2025, 2, 24), QDate(2025, 4, 6), teamId, competitionId, search))
                    .succeeded());
        QCOMPARE(fixture.server.requests().size(), 1);
        // Compared in decoded form, so the rows can show blanks and accents as they read; how they
        // were encoded is not checked.
        QCOMPARE(fixture.server.requests().constLast().query.query(QUrl::FullyDecoded), query);
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<qint64>>("matchIds");
        QTest::addColumn<QList<qint64>>("activityIds");
        QTest::newRow("empty object") << QByteArray("{}") << QList<qint64>{} << QList<qint64>{};
        // A list that is null reads like one that is absent: as empty.
        QTest::newRow("null lists") << QByteArray(R"({"matches": null, "activities": null})") << QList<qint64>{}
                                    << QList<qint64>{};
        // A 200 without any body also gives two empty lists, not an error.
        QTest::newRow("no body") << QByteArray() << QList<qint64>{} << QList<qint64>{};
        // Match 5 comes before match 2, so a sort by id would be noticed.
        QTest::newRow("both lists in the server's order")
            << QByteArray(R"({"matches": [)" + match5 +
                          R"(, {"id": 2, "id_utilisateur": 2, "id_equipe_domicile": 1,)"
                          R"( "id_equipe_exterieur": 3}], "activities": [)" +
                          activity7 + "]}")
            << QList<qint64>{5, 2} << QList<qint64>{7};
    }

    void answers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<qint64>, matchIds);
        QFETCH(QList<qint64>, activityIds);
        Fixture fixture;
        fixture.answer(200, body);
        // The status is 200 and each body in the table is readable, so get() is expected to give a
        // value.
        const CalendarData data = fixture.fetch().get();
        QList<qint64> matches;
        for (const MatchGame &match : data.matches)
            matches.append(match.id);
        QList<qint64> activities;
        for (const Activity &activity : data.activities)
            activities.append(activity.id);
        QCOMPARE(matches, matchIds);
        QCOMPARE(activities, activityIds);
    }

    void answersOfAnotherShapeFailTheRead_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("a list for a body") << QByteArray("[]");
        // Unlike null, a value of the wrong kind is not taken for an empty list.
        QTest::newRow("matches not a list") << QByteArray(R"({"matches": {"id": 5}})");
        QTest::newRow("an element that is no object") << QByteArray(R"({"activities": [1]})");
        // The first match is good, so the failure comes from the second: one bad element fails the
        // whole read and no partial list is returned.
        QTest::newRow("a match the reader refuses") << QByteArray(R"({"matches": [)" + match5 + R"(, {"id": "6"}]})");
    }

    void answersOfAnotherShapeFailTheRead()
    {
        QFETCH(QByteArray, body);
        Fixture fixture;
        fixture.answer(200, body);
        // The type matters: a body of the wrong shape is a JsonTypeError, while an error status
        // gives a Failure.
        QVERIFY(fixture.fetch().threw<json::JsonTypeError>());
    }

    void anErrorStatusIsAFailure()
    {
        Fixture fixture;
        fixture.answer(500, R"({"message": "Calendrier indisponible."})");
        const auto outcome = fixture.fetch();
        // QVERIFY leaves the test when it fails, so the pointer from errorAs() is used only when
        // the error is a Failure.
        QVERIFY(outcome.threw<Failure>());
        QCOMPARE(outcome.errorAs<Failure>()->statusCode(), 500);
    }
};

KELZA_TEST_GUILESS_MAIN(TestCalendarRepository)
#include "tst_calendar_repository.moc"
