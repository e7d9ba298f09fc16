#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/fields/data/fields_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/repository_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_clock.h"

#include <QFile>
#include <QTest>
#include <QUrlQuery>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

const QByteArray cachedField12 = R"({"id": 12, "id_utilisateur": 7, "nom_terrain": "Stade Municipal",
    "lieu": "Plateau", "latitude": 5.3, "longitude": -4.0, "photo": "fields/terrain_12.png", "statut": 1,
    "owner": {"id": 7, "nom": "Kouassi", "prenoms": "Aya"}, "updated_at": "2026-12-01T10:00:00Z"})";

const FieldValues edited{QStringLiteral("Stade Rénové"), std::nullopt, 5.5, std::nullopt};

// The repository over a store in a temporary folder and a client of the loopback server
// (or of a closed port), with the field 12 cached.
struct Fixture : test::RepositoryFixture
{
    explicit Fixture(bool reachable = true)
        : RepositoryFixture(reachable)
        , repository(database, *api, &clock)
    {
        RepositoryFixture::cache(QStringLiteral("field"), QStringLiteral("12"), cachedField12);
    }

    std::optional<CachedEntity> cached(const QString &key)
    {
        return RepositoryFixture::cached(QStringLiteral("field"), key);
    }

    FieldsRepository repository;
};

} // namespace

class TestFieldsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void onlineCreateSendsOnlyTheGivenValuesAndCachesTheAnswer()
    {
        Fixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/fields"),
                                ScriptedResponse::json(201, R"({"field": {"id": 30, "id_utilisateur": 2,
                                    "nom_terrain": "Parc", "latitude": 5.3364}})"));
        const Field field =
            test::awaitTask(fixture.repository.create({QStringLiteral("Parc"), std::nullopt, 5.3364, std::nullopt}));
        QCOMPARE(field.id, 30);
        const auto sent = fixture.server.requestsTo(QStringLiteral("/api/fields"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().jsonBody(), json::parseJson(R"({"nom_terrain": "Parc", "latitude": 5.3364})"));
        QCOMPARE(json::parseJson(fixture.cached(QStringLiteral("30"))->data).at("nom_terrain"), "Parc");
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
    }

    void offlineCreateQueuesUnderALocalKeyWithANegativeId()
    {
        Fixture fixture(false);
        const Field field =
            test::awaitTask(fixture.repository.create({QStringLiteral("Parc"), QStringLiteral("Cocody"), 5.3, -4.0}));
        QCOMPARE(field.id, -fixture.clock.now().toMSecsSinceEpoch());
        QCOMPARE(field.idUtilisateur, 0);
        QCOMPARE(field.lieu, QStringLiteral("Cocody"));
        QCOMPARE(field.photo, std::nullopt);
        const QList<PendingOperation> queued = test::awaitTask(fixture.database.pendingOps());
        QCOMPARE(queued.size(), 1);
        const QString key = queued.first().localEntityId.value_or(QString());
        QVERIFY(key.startsWith(QStringLiteral("local_")));
        QVERIFY(key.mid(6).toLongLong() >= fixture.clock.now().toMSecsSinceEpoch() * 1000);
        QCOMPARE(queued.first().method, QStringLiteral("POST"));
        QCOMPARE(queued.first().operation, QStringLiteral("create"));
        QCOMPARE(queued.first().endpoint, QStringLiteral("/fields"));
        QVERIFY(fixture.cached(key));
        QCOMPARE(test::awaitTask(fixture.repository.all()).size(), 2);
    }

    // The local copy of an offline edit keeps the owner and the photo the cache knew.
    void offlineUpdateMergesTheEditIntoTheCachedField()
    {
        Fixture fixture(false);
        const Field field = test::awaitTask(fixture.repository.update(12, edited));
        QCOMPARE(field.nomTerrain, QStringLiteral("Stade Rénové"));
        QCOMPARE(field.lieu, std::nullopt);
        QCOMPARE(field.latitude, 5.5);
        QCOMPARE(field.longitude, std::nullopt);
        QCOMPARE(field.idUtilisateur, 7);
        QCOMPARE(field.photo, QStringLiteral("fields/terrain_12.png"));
        QCOMPARE(field.owner->fullName(), QStringLiteral("Kouassi Aya"));
        QCOMPARE(test::awaitTask(fixture.repository.findById(12)), field);

        const QList<PendingOperation> queued = test::awaitTask(fixture.database.pendingOps());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().localEntityId, QStringLiteral("12"));
        QCOMPARE(queued.first().method, QStringLiteral("PUT"));
        QCOMPARE(queued.first().operation, QStringLiteral("update"));
        QCOMPARE(queued.first().endpoint, QStringLiteral("/fields/12"));
        QCOMPARE(json::parseJson(queued.first().payload.value_or(QByteArray())),
                 json::parseJson(R"({"nom_terrain": "Stade Rénové", "latitude": 5.5})"));
    }

    void offlineUpdateOfAnUncachedFieldBuildsItsCopy()
    {
        Fixture fixture(false);
        const Field field = test::awaitTask(fixture.repository.update(40, edited));
        QCOMPARE(field.id, 40);
        QCOMPARE(field.idUtilisateur, 0);
        QCOMPARE(field.nomTerrain, QStringLiteral("Stade Rénové"));
        QVERIFY(fixture.cached(QStringLiteral("40")));
    }

    // A JSON refusal is no Failure: the transport error reaches the caller, nothing queued.
    void jsonRefusalReachesTheCallerUnconverted()
    {
        Fixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/fields"),
                                ScriptedResponse::json(422, R"({"message": "Nom requis."})"));
        const auto outcome = test::runTask(fixture.repository.create(edited));
        QVERIFY(outcome.threw<http::TransportError>());
        QVERIFY(!outcome.threw<Failure>());
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
    }

    void photoAnswerIsCachedAsReceived()
    {
        Fixture fixture;
        const QByteArray answer =
            R"({"id": 12, "id_utilisateur": 7, "nom_terrain": "Stade", "photo": "fields/new.jpg", "extra": [1]})";
        fixture.server.setRoute("POST", QStringLiteral("/api/fields/12/photo"), ScriptedResponse::json(200, answer));
        const QString picture = fixture.folder.filePath(QStringLiteral("photo.png"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n");
        file.close();
        const Field field = test::awaitTask(fixture.repository.uploadPhoto(12, picture));
        QCOMPARE(field.photo, QStringLiteral("fields/new.jpg"));
        QCOMPARE(json::parseJson(fixture.cached(QStringLiteral("12"))->data), json::parseJson(answer));
        const auto sent = fixture.server.requestsTo(QStringLiteral("/api/fields/12/photo"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().body.contains(R"(name="photo")"));

        fixture.server.setRoute("POST", QStringLiteral("/api/fields/12/photo"),
                                ScriptedResponse::json(413, R"({"message": "Image trop lourde."})"));
        const auto refused = test::runTask(fixture.repository.uploadPhoto(12, picture));
        QCOMPARE(refused.errorAs<Failure>()->message(), QStringLiteral("Image trop lourde."));
    }

    void nearbySendsShortestRealsAndReadsBothAnswerShapes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("names");
        const QByteArray items = R"([{"id": 3, "id_utilisateur": 1, "nom_terrain": "B", "distance_km": "1.25"},
            {"id": 1, "id_utilisateur": 1, "nom_terrain": "A", "distance_km": 4}])";
        QTest::newRow("page") << QByteArray(R"({"data": )" + items + "}") << QStringList{"B", "A"};
        QTest::newRow("bare list") << items << QStringList{"B", "A"};
        QTest::newRow("data object") << QByteArray(R"({"data": {"id": 3}})") << QStringList();
        QTest::newRow("no data") << QByteArray(R"({"fields": [{"id": 3}]})") << QStringList();
    }

    void nearbySendsShortestRealsAndReadsBothAnswerShapes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, names);
        Fixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/fields/nearby"), ScriptedResponse::json(200, answer));
        const QList<Field> fields = test::awaitTask(fixture.repository.nearby(5.3364, -4.0, 25));
        QStringList read;
        for (const Field &field : fields)
            read.append(field.nomTerrain);
        QCOMPARE(read, names);
        if (!fields.isEmpty())
            QCOMPARE(fields.first().distanceKm, 1.25);
        const QUrlQuery query = fixture.server.requestsTo(QStringLiteral("/api/fields/nearby")).first().query;
        QCOMPARE(query.queryItemValue(QStringLiteral("lat")), QStringLiteral("5.3364"));
        QCOMPARE(query.queryItemValue(QStringLiteral("lng")), QStringLiteral("-4.0"));
        QCOMPARE(query.queryItemValue(QStringLiteral("radius_km")), QStringLiteral("25.0"));
        QCOMPARE(test::awaitTask(fixture.repository.all()).size(), 1);
    }

    void nearbyItemThatIsNoFieldFailsTheSearch()
    {
        Fixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/fields/nearby"),
                                ScriptedResponse::json(200, R"([{"id": 3, "nom_terrain": "B"}])"));
        QVERIFY(test::runTask(fixture.repository.nearby(5, -4, 10)).threw<json::JsonTypeError>());
    }

    void defaultFieldIsUnwrapped_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("wrapped") << QByteArray(R"({"field": {"id": 2, "id_utilisateur": 1, "nom_terrain": "Parc"}})")
                                 << "Parc";
        QTest::newRow("bare") << QByteArray(R"({"id": 2, "id_utilisateur": 1, "nom_terrain": "Parc"})") << "Parc";
        QTest::newRow("null") << QByteArray("null") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void defaultFieldIsUnwrapped()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, name);
        Fixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/fields/default"),
                                answer.isEmpty() ? ScriptedResponse::empty(200) : ScriptedResponse::json(200, answer));
        const std::optional<Field> field = test::awaitTask(fixture.repository.defaultField());
        QCOMPARE(field.has_value(), !name.isEmpty());
        if (field)
            QCOMPARE(field->nomTerrain, name);
    }

    void detailIsUnwrappedAndCached()
    {
        Fixture fixture;
        fixture.server.setRoute(
            "GET", QStringLiteral("/api/fields/30"),
            ScriptedResponse::json(200, R"({"field": {"id": 30, "id_utilisateur": 2, "nom_terrain": "Parc"}})"));
        QCOMPARE(test::awaitTask(fixture.repository.fetchDetail(30)).nomTerrain, QStringLiteral("Parc"));
        QCOMPARE(test::awaitTask(fixture.repository.findById(30))->idUtilisateur, 2);
    }
};

KELZA_TEST_MAIN(TestFieldsRepository)
#include "tst_fields_repository.moc"
