/*
 * Checks how a failed HTTP exchange becomes the message, status code and field errors that a
 * screen can show. Two helpers build transport errors, with and without a response, and the tests
 * convert them through Failure::fromTransportError or hand them to errorMessageOf as a caught
 * exception. An answer holding a JSON object supplies its own message and keeps its status; other
 * answers fall back to the transport error's text and lose the status. Errors without an answer
 * are worded by their kind.
 */
#include "core/network/failure.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "platform/providers/error_message.h"
#include "platform/providers/field_errors.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using kelza::Failure;
using kelza::FieldErrors;
using kelza::fieldErrorsOf;
using kelza::http::RequestOptions;
using kelza::http::Response;
using kelza::http::TransportError;
using Kind = kelza::http::TransportErrorKind;

Q_DECLARE_METATYPE(kelza::FieldError)

namespace {

TransportError answered(int status, const QByteArray &body)
{
    // An empty body becomes JSON null, and a body that does not parse is kept whole as a JSON
    // string. An HTML page therefore reaches the failure as text, not as a parsing error.
    const boost::json::value data = body.isEmpty()
        ? boost::json::value(nullptr)
        : kelza::json::tryParseJson(body).value_or(boost::json::value(body.toStdString()));
    // The status is written into the sentence as well: 500 gives "Le serveur a répondu avec le
    // statut HTTP 500.", the text that answerWithoutJsonObject() expects to get back.
    return TransportError(Kind::BadResponse, RequestOptions{}, Response{status, data},
                          QStringLiteral("Le serveur a répondu avec le statut HTTP %1.").arg(status));
}

// With no response there is neither status nor body, so the kind and the optional message are all
// that the failure can be made from.
TransportError unanswered(Kind kind, std::optional<QString> message = std::nullopt)
{
    return TransportError(kind, RequestOptions{}, std::nullopt, std::move(message));
}

} // namespace

class TestFailure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonErrorAnswer_data();
    void jsonErrorAnswer();
    void fieldErrorsAreCopied();
    void fieldErrorsGiveEachFieldsFirstText_data();
    void fieldErrorsGiveEachFieldsFirstText();
    void answerWithoutJsonObject_data();
    void answerWithoutJsonObject();
    void unansweredKinds_data();
    void unansweredKinds();
    void sharedFailures();
    void screensShowATransportErrorsFailure();
};

void TestFailure::jsonErrorAnswer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("hasErrors");

    QTest::newRow("message and errors") << 422 << QByteArray(R"({"message":"x","errors":{"nom":["requis"]}})") << "x"
                                        << true;
    // A null message counts as a missing one: this row and the next both expect the generic
    // sentence, still with the status of the answer.
    QTest::newRow("null message") << 404 << QByteArray(R"({"message":null})") << "Une erreur est survenue." << false;
    QTest::newRow("no message") << 400 << QByteArray(R"({"error":"nope"})") << "Une erreur est survenue." << false;
    // Numbers are turned into text instead of being treated as missing: 5 reads as "5" and, in the
    // next row, 2.5 as "2.5".
    QTest::newRow("number message") << 400 << QByteArray(R"({"message":5})") << "5" << false;
    QTest::newRow("real message") << 400 << QByteArray(R"({"message":2.5})") << "2.5" << false;
    // Field errors exist only when "errors" is a JSON object. A list, or null in the next row,
    // leaves them unset without disturbing the message.
    QTest::newRow("errors as list") << 422 << QByteArray(R"({"message":"m","errors":["a","b"]})") << "m" << false;
    QTest::newRow("errors null") << 422 << QByteArray(R"({"message":"m","errors":null})") << "m" << false;
    QTest::newRow("401") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << "Unauthenticated." << false;
    QTest::newRow("too many writes") << 429 << QByteArray(R"({"message":"Trop d'envois en peu de temps : patientez."})")
                                     << "Trop d'envois en peu de temps : patientez." << false;
    QTest::newRow("500 with json") << 500 << QByteArray(R"({"message":"Server Error"})") << "Server Error" << false;
    QTest::newRow("accents") << 409 << QByteArray(R"({"message":"Déjà inscrit à l’équipe"})")
                             << u"Déjà inscrit à l’équipe"_qs << false;
}

void TestFailure::jsonErrorAnswer()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, hasErrors);

    const Failure failure = Failure::fromTransportError(answered(status, body));
    QCOMPARE(failure.message(), message);
    QCOMPARE(failure.statusCode(), std::optional<int>(status));
    QCOMPARE(failure.errors().has_value(), hasErrors);
}

void TestFailure::fieldErrorsAreCopied()
{
    const Failure failure = Failure::fromTransportError(
        answered(422, R"({"message":"Invalide","errors":{"email":["pris"],"pass":["court"]}})"));
    QVERIFY(failure.errors());
    // Comparing the serialised text checks keys, values and key order in one step: email has to
    // stay before pass.
    QCOMPARE(kelza::json::serializeJson(*failure.errors()), QByteArray(R"({"email":["pris"],"pass":["court"]})"));
}

void TestFailure::fieldErrorsGiveEachFieldsFirstText_data()
{
    QTest::addColumn<QByteArray>("errors");
    QTest::addColumn<FieldErrors>("fields");

    // Two rules meet in this row: "pass" has two texts and only "court" is kept, and the fields
    // follow the answer, so sorting them by name would put email first and fail.
    QTest::newRow("lists, in the answer's order") << QByteArray(R"({"pass":["court","faible"],"email":["pris"]})")
                                                  << FieldErrors{{u"pass"_qs, u"court"_qs}, {u"email"_qs, u"pris"_qs}};
    QTest::newRow("a text alone") << QByteArray(R"({"nom":"requis"})") << FieldErrors{{u"nom"_qs, u"requis"_qs}};
    // An empty list, null, a list holding only a number and an empty text all give nothing to
    // show. Such fields are left out, not listed with a blank text.
    QTest::newRow("no text to show") << QByteArray(R"({"nom":[],"lieu":null,"age":[5],"tel":[""]})") << FieldErrors{};
    QTest::newRow("not an object") << QByteArray(R"(["a","b"])") << FieldErrors{};
}

void TestFailure::fieldErrorsGiveEachFieldsFirstText()
{
    QFETCH(QByteArray, errors);
    QFETCH(FieldErrors, fields);

    // The row's JSON is spliced in before the closing brace, so {"nom":"requis"} gives
    // {"message":"Invalide","errors":{"nom":"requis"}}. Each row must therefore be one complete
    // JSON value, or the whole body stops parsing and is no longer an object.
    const Failure failure =
        Failure::fromTransportError(answered(422, QByteArray(R"({"message":"Invalide","errors":)") + errors + '}'));
    // A screen reads them from the error it caught.
    QCOMPARE(fieldErrorsOf(std::make_exception_ptr(failure)), fields);
}

void TestFailure::answerWithoutJsonObject_data()
{
    QTest::addColumn<QByteArray>("body");

    // Through answered() these four rows become a JSON string, an array, a string and null. Valid
    // JSON is not enough: without an object there is no message to look up.
    QTest::newRow("html page") << QByteArray("<html><body>Bad gateway</body></html>");
    QTest::newRow("json list") << QByteArray(R"(["x"])");
    QTest::newRow("json text") << QByteArray(R"("oops")");
    QTest::newRow("empty") << QByteArray();
}

void TestFailure::answerWithoutJsonObject()
{
    QFETCH(QByteArray, body);
    const Failure failure = Failure::fromTransportError(answered(500, body));
    QCOMPARE(failure.message(), QStringLiteral("Le serveur a répondu avec le statut HTTP 500."));
    // The status is dropped although the server did answer 500. Code that reads statusCode() must
    // expect it to be empty for such answers too, not just when the server stayed silent.
    QCOMPARE(failure.statusCode(), std::nullopt);
    QCOMPARE(failure.errors(), std::nullopt);
}

void TestFailure::unansweredKinds_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<std::optional<QString>>("transportMessage");
    QTest::addColumn<QString>("message");

    const QString slow = u"Le serveur met trop de temps à répondre."_qs;
    const QString offline = u"Pas de connexion au serveur. Mode hors-ligne activé."_qs;
    // The three time-outs and the refused connection have fixed sentences that win over the
    // transport's own text: "lent" here and "refusé" below must not appear in the result.
    QTest::newRow("connect time-out") << Kind::ConnectionTimeout << std::optional<QString>(u"lent"_qs) << slow;
    QTest::newRow("send time-out") << Kind::SendTimeout << std::optional<QString>() << slow;
    QTest::newRow("receive time-out") << Kind::ReceiveTimeout << std::optional<QString>() << slow;
    QTest::newRow("refused") << Kind::ConnectionError << std::optional<QString>(u"refusé"_qs) << offline;
    // The remaining kinds have no fixed sentence. They show the transport's message when there is
    // one, as with "certificat", and the generic sentence when there is none, as with the
    // cancelled request.
    QTest::newRow("certificate") << Kind::BadCertificate << std::optional<QString>(u"certificat"_qs)
                                 << u"certificat"_qs;
    QTest::newRow("cancel") << Kind::Cancel << std::optional<QString>() << u"Une erreur est survenue."_qs;
    QTest::newRow("other") << Kind::Other << std::optional<QString>(u"forme"_qs) << u"forme"_qs;
    QTest::newRow("other without message") << Kind::Other << std::optional<QString>() << u"Une erreur est survenue."_qs;
}

void TestFailure::unansweredKinds()
{
    QFETCH(Kind, kind);
    QFETCH(std::optional<QString>, transportMessage);
    QFETCH(QString, message);

    const Failure failure = Failure::fromTransportError(unanswered(kind, transportMessage));
    QCOMPARE(failure.message(), message);
    QCOMPARE(failure.statusCode(), std::nullopt);
    QCOMPARE(failure.errors(), std::nullopt);
}

void TestFailure::sharedFailures()
{
    // The whole failures are compared, not just their messages, so a failure taken from
    // noConnection() or timeout() can stand for a converted one.
    QCOMPARE(Failure::fromTransportError(unanswered(Kind::ConnectionError)), Failure::noConnection());
    QCOMPARE(Failure::fromTransportError(unanswered(Kind::ConnectionTimeout)), Failure::timeout());
    // A failure built from a message alone carries neither a status nor field errors.
    const Failure direct(u"Une erreur est survenue."_qs);
    QCOMPARE(direct.statusCode(), std::nullopt);
    QCOMPARE(direct.errors(), std::nullopt);
}

// A transport error that reaches a screen unconverted reads as its failure: never its
// class, method or path, which its own text holds for the log.
void TestFailure::screensShowATransportErrorsFailure()
{
    RequestOptions options;
    options.method = "GET";
    options.path = u"/teams/2"_qs;
    const TransportError refused(Kind::ConnectionError, options, std::nullopt, u"Connexion au serveur impossible."_qs);
    // First makes sure that the error's own text does name the request. Without this, the check on
    // the shown message would say little about keeping that text away from the screen.
    QVERIFY(QString::fromUtf8(refused.what()).contains(u"GET /teams/2"_qs));

    const QString shown = kelza::errorMessageOf(std::make_exception_ptr(refused));
    QCOMPARE(shown, Failure::noConnection().message());
    // An answered error takes the same way: the message comes out of the JSON body, not from the
    // sentence with the status that answered() adds.
    QCOMPARE(kelza::errorMessageOf(std::make_exception_ptr(answered(422, R"({"message":"Nom requis."})"))),
             u"Nom requis."_qs);
}

KELZA_TEST_GUILESS_MAIN(TestFailure)
#include "tst_failure.moc"
