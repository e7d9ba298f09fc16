/*
 * Runs the media repository against a loopback server: a test scripts a route's answer, starts an
 * upload or a like, then checks the value or error that comes back and the request the server
 * recorded. Fixture ties these parts together, and each test or data row builds its own, so routes
 * and requests do not carry over. The route has to be set before the call, and the request is read
 * after the task has ended. The answers include refusals, wrong types and numbers out of range.
 */
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/media/data/media_repository.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// Members are built in the order of their declaration: the folder before the path inside it, the
// server before its client, the client before the repository that refers to it. They are destroyed
// in reverse, so the repository goes before what it uses.
struct Fixture
{
    Fixture()
        : api(test::loopbackApiClient(server))
        , repository(*api)
    {
        // The file is local to the constructor and closes at its end, so the picture is complete
        // on disk before a test uploads it.
        QFile file(picture);
        // The content starts with the PNG signature but is no real image. This write() takes a C
        // string and would stop at a null byte, so the literal must not contain one.
        if (!file.open(QIODevice::WriteOnly) || file.write("\x89PNG\r\n\x1a\nPIXELS") < 0)
            qFatal("cannot write the picture");
    }

    // Needs at least one recorded request, as constLast() must not be called on an empty list.
    test::RecordedRequest lastRequest() const { return server.requests().constLast(); }

    test::TemporaryFolder folder;
    // The blanks in the name are deliberate input: the upload must pass them on unchanged as the
    // part's file name.
    const QString picture = folder.filePath(u"but du match.png"_qs);
    test::LoopbackServer server;
    std::shared_ptr<ApiClient> api;
    MediaRepository repository;
};

// The names of the parts of a multipart body, in order, with the value of each text part
// ("fichier" with its file name).
QStringList partsOf(const QByteArray &body)
{
    // Group 1 is the part's name, group 2 its file name if it has one, and group 3 the value up to
    // the next carriage return. Other header lines are skipped until the empty line that ends
    // them.
    static const QRegularExpression part(QStringLiteral(
        R"re(Content-Disposition: form-data; name="([^"]+)"(?:; filename="([^"]+)")?[^\n]*\r\n(?:[^\r\n]+\r\n)*\r\n([^\r]*))re"));
    QStringList parts;
    // Bytes that are not UTF-8, such as the picture's first one, are replaced here. This does not
    // show in the result, because a file part is listed by its file name.
    auto matches = part.globalMatch(QString::fromUtf8(body));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // A text part gives "type=photo", the file part "fichier=but du match.png".
        parts.append(match.captured(1) + u'=' + (match.captured(2).isEmpty() ? match.captured(3) : match.captured(2)));
    }
    return parts;
}

} // namespace

class TestMediaRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void uploadSendsItsPartsInOrder_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<std::optional<qint64>>("eventId");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("event and comment")
            << u"Quel but !"_qs << std::optional<qint64>(40) << QStringList{u"fichier=but du match.png"_qs,
                                                                            u"type=photo"_qs,
                                                                            u"tables=matchs"_qs,
                                                                            u"id_entre=12"_qs,
                                                                            u"id_evenement=40"_qs,
                                                                            u"commentaire=Quel but !"_qs};
        // Without an event and with an empty comment, both parts are left out altogether; they are
        // not sent with empty values.
        QTest::newRow("no event, empty comment")
            << QString() << std::optional<qint64>()
            << QStringList{u"fichier=but du match.png"_qs, u"type=photo"_qs, u"tables=matchs"_qs, u"id_entre=12"_qs};
    }

    void uploadSendsItsPartsInOrder()
    {
        QFETCH(QString, comment);
        QFETCH(std::optional<qint64>, eventId);
        QFETCH(QStringList, parts);
        Fixture fixture;
        fixture.server.setRoute(
            "POST", u"/api/media"_qs,
            ScriptedResponse::json(201,
                                   R"({"id": 9, "fichier": "media/photo_9.png", "id_entre": 12, "likes_count": 0,)"
                                   R"( "liked_by_me": false, "owner": {"nom": "Koné", "prenoms": "Awa"}})"));
        const MediaItem item = test::awaitTask(fixture.repository.upload(comment, 12, eventId, fixture.picture));
        QCOMPARE(item.id, 9);
        // First names come before the family name: "prenoms" Awa and "nom" Koné give "Awa Koné".
        QCOMPARE(item.ownerName, u"Awa Koné"_qs);
        const test::RecordedRequest request = fixture.lastRequest();
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(partsOf(request.body), parts);
        // partsOf() ignores the file's content, so the bytes are searched in the raw body. They
        // must arrive unaltered, line breaks included.
        QVERIFY(request.body.contains("\x89PNG\r\n\x1a\nPIXELS"));
    }

    void uploadErrors()
    {
        Fixture fixture;
        fixture.server.setRoute("POST", u"/api/media"_qs,
                                ScriptedResponse::json(422, R"({"message": "La photo doit être une image."})"));
        // runTask() keeps the error for inspection, where awaitTask() hands back the value.
        const auto refused = test::runTask(fixture.repository.upload({}, 12, std::nullopt, fixture.picture));
        QCOMPARE(refused.errorAs<Failure>()->message(), u"La photo doit être une image."_qs);

        // A success status is not enough: "fichier" as a number makes reading fail with a
        // JsonTypeError, which callers can tell from the Failure of a refusal.
        fixture.server.setRoute("POST", u"/api/media"_qs, ScriptedResponse::json(201, R"({"id": 9, "fichier": 3})"));
        QVERIFY(test::runTask(fixture.repository.upload({}, 12, std::nullopt, fixture.picture))
                    .threw<json::JsonTypeError>());
    }

    void likeAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("liked");
        QTest::newRow("liked") << QByteArray(R"({"likes_count": 3, "liked": true})") << qint64(3) << true;
        // A count written as 2.0 is accepted as the whole number 2.
        QTest::newRow("unliked") << QByteArray(R"({"likes_count": 2.0, "liked": false})") << qint64(2) << false;
        // The number 1 is not taken for true.
        QTest::newRow("liked as number") << QByteArray(R"({"likes_count": 1, "liked": 1})") << qint64(1) << false;
        QTest::newRow("nothing") << QByteArray() << qint64(0) << false;
        // 1e400 exceeds a double (about 1.8e308) and 1e20 a qint64 (about 9.2e18). Both counts
        // fall back to 0 without an error, and "liked" is still read.
        QTest::newRow("beyond a double") << QByteArray(R"({"likes_count": 1e400, "liked": true})") << qint64(0) << true;
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"likes_count": 1e20})") << qint64(0) << false;
    }

    void likeAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(qint64, count);
        QFETCH(bool, liked);
        Fixture fixture;
        // The row "nothing" has an empty array, which is sent as a 200 without a body.
        fixture.server.setRoute("POST", u"/api/media/9/like"_qs,
                                answer.isEmpty() ? ScriptedResponse::empty(200) : ScriptedResponse::json(200, answer));
        QCOMPARE(test::awaitTask(fixture.repository.toggleLike(9)), (LikeState{count, liked}));
        // The request does not say which state is wanted; the new state comes from the answer.
        QVERIFY(fixture.lastRequest().body.isEmpty());
    }

    void likeFailures()
    {
        Fixture fixture;
        // A count sent as text is an error, unlike a number out of range, which becomes 0.
        fixture.server.setRoute("POST", u"/api/media/9/like"_qs,
                                ScriptedResponse::json(200, R"({"likes_count": "3"})"));
        QVERIFY(test::runTask(fixture.repository.toggleLike(9)).threw<json::JsonTypeError>());
        fixture.server.setRoute("POST", u"/api/media/9/like"_qs,
                                ScriptedResponse::json(404, R"({"message": "Photo introuvable."})"));
        QCOMPARE(test::runTask(fixture.repository.toggleLike(9)).errorAs<Failure>()->message(),
                 u"Photo introuvable."_qs);
    }
};

KELZA_TEST_GUILESS_MAIN(TestMediaRepository)
#include "tst_media_repository.moc"
