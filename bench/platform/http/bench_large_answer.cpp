// Fetches answers of about 31 MB (under the 32 MiB cap) through the API client and prints,
// for each, the client's peak memory over its level before the request (the resident set's
// high-water mark, reset through /proc/self/clear_refs), its ratio to the answer's size,
// and the longest stall of the event loop during the request (a 1 ms timer counts the
// loop's turns). Targets: peak at most 4 times the answer, no stall above 50 ms.
//
// Answers: "numbers" (an object whose list holds 15 million small numbers, which takes
// about 24 times its text once decoded) and "records" (a page of 60,000 user-like records,
// as the server sends). The server is a child process of this program, so that only the
// client's memory is measured; each answer is fetched by a fresh client process.
//
//   bench_large_answer            runs everything
//   bench_large_answer --serve    (internal) serves the answers on a free port
//   bench_large_answer --fetch <base> <name>   (internal) one measured fetch

#include "core/network/api_client.h"
#include "http_core/http_server.h"
#include "platform/system/sleeper.h"
#include "support/in_memory_credential_store.h"
#include "support/task_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace kelza;

namespace {

constexpr qsizetype answerBytes = 31 * 1000 * 1000;

QByteArray numbersAnswer()
{
    QByteArray body = R"({"user":{"id":1,"nom":"Koné","prenoms":"Ibrahim"},"token":"t","valeurs":[)";
    body.reserve(answerBytes + 16);
    while (body.size() < answerBytes)
        body += "1,";
    body.chop(1);
    body += "]}";
    return body;
}

QByteArray recordsAnswer()
{
    QByteArray body = R"({"data":[)";
    body.reserve(answerBytes + 1024);
    for (int i = 0; body.size() < answerBytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        body += R"({"id":)" + n + R"(,"nom":"Koné","prenoms":"Ibrahim Moussa","email":"ibrahim.kone)" + n +
            R"(@kelza.test","telephone":"+2250700000002","avatar":null,"statut":3,"is_blocked":false,)"
            R"("is_admin":false,"ville":"Abidjan","pays":"Côte d'Ivoire","profession":"Entraîneur",)"
            R"("created_at":"2026-01-12T10:00:00.000Z","updated_at":"2026-01-12T10:00:00.000Z"},)";
    }
    body.chop(1);
    body += R"(],"current_page":1,"last_page":1,"total":60000})";
    return body;
}

qint64 statusField(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

int serve()
{
    const QByteArray numbers = numbersAnswer();
    const QByteArray records = recordsAnswer();
    httpcore::HttpServer server([&](const httpcore::HttpRequest &request) {
        const QByteArray &body = request.path.endsWith(QLatin1String("numbers")) ? numbers : records;
        return httpcore::HttpServer::Reply::now(httpcore::HttpResponse::withBody(200, "application/json", body));
    });
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

QCoro::Task<qsizetype> fetchValue(ApiClient *client, QString path)
{
    try {
        auto answer = co_await client->get<boost::json::value>(path);
        co_return answer.data ? qsizetype(1) : qsizetype(0);
    } catch (const std::exception &) {
        co_return -1;
    } catch (...) {
        co_return -1;
    }
}

int fetch(const QString &base, const QString &name)
{
    auto sleeper = std::make_shared<TimerSleeper>();
    ApiClientOptions options;
    options.baseUrl = base;
    ApiClient client(std::make_shared<test::InMemoryCredentialStore>(), sleeper, options);
    QTimer tick;
    tick.setInterval(1);
    tick.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, sinceLast.restart()); });

    const qint64 before = statusField("VmRSS:");
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    sinceLast.start();
    tick.start();
    const qsizetype outcome = test::awaitTask(fetchValue(&client, QStringLiteral("/") + name));
    // The answer is gone by now: the stall of freeing it counts too.
    QCoreApplication::processEvents();
    tick.stop();
    const qint64 peak = statusField("VmHWM:") - before;
    std::printf("%s %lld %lld %s\n", qPrintable(name), peak, longest, outcome > 0 ? "decoded" : "refused");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--serve"))
        return serve();
    if (args.value(1) == QLatin1String("--fetch"))
        return fetch(args.value(2), args.value(3));

    QProcess server;
    server.start(app.applicationFilePath(), {QStringLiteral("--serve")});
    if (!server.waitForReadyRead(60000))
        return 1;
    const QString base =
        QStringLiteral("http://127.0.0.1:%1/api").arg(QString::fromLatin1(server.readLine()).trimmed());
    std::printf("answer    size MB  peak extra MB  peak/size  longest stall ms  outcome\n");
    for (const QString name : {QStringLiteral("numbers"), QStringLiteral("records")}) {
        for (int run = 0; run < 3; ++run) {
            QProcess client;
            client.start(app.applicationFilePath(), {QStringLiteral("--fetch"), base, name});
            client.waitForFinished(300000);
            const QList<QByteArray> fields = client.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() < 4)
                continue;
            const double peak = fields[1].toDouble() / 1e6;
            const double size = answerBytes / 1e6;
            std::printf("%-8s  %7.1f  %13.1f  %9.2f  %16lld  %s\n", qPrintable(name), size, peak, peak / size,
                        fields[2].toLongLong(), fields[3].constData());
        }
    }
    server.kill();
    server.waitForFinished();
    return 0;
}
