// Fetches answers of about 31 MB (under the 32 MiB cap) through the API client and prints,
// for each, the client's peak memory over its level before the request (the resident set's
// high-water mark, reset through /proc/self/clear_refs), its ratio to the answer's size,
// and the longest stall of the event loop during the request: a 1 ms timer counts the
// loop's turns, and between two turns both the wall time and the processor time of the
// UI thread are taken. The processor time is the work the thread did without returning to
// the loop, whatever else the machine runs; the wall time is also given as a ratio to the
// longest stall of the same loop left idle as long in the same process (the machine's
// noise). A small request made first sets up the network stack, so that only the answer
// is measured. Targets: peak at most 4 times the answer, no stall above 50 ms of the UI
// thread's work; the medians of the runs are given as ratios to them.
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
#include "support/peak_memory.h"
#include "support/task_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace kelza;

namespace {

constexpr qsizetype answerBytes = 31 * 1000 * 1000;
constexpr int runs = 5;
// The targets: the client's peak memory over the answer's size, the UI thread's longest
// stretch of work between two turns of its loop.
constexpr double peakTarget = 4;
constexpr double stallTargetMs = 50;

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

// The processor time of the calling thread, in microseconds.
qint64 threadCpuMicros()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The longest gaps between two turns of the event loop while it runs a piece of work.
class StallWatch
{
public:
    StallWatch()
    {
        m_tick.setInterval(1);
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { turn(); });
    }

    void start()
    {
        m_longestWall = m_longestCpu = 0;
        m_wall.start();
        m_cpu = threadCpuMicros();
        m_tick.start();
    }
    void stop()
    {
        turn();
        m_tick.stop();
    }
    double longestWallMs() const { return m_longestWall / 1000.0; }
    double longestCpuMs() const { return m_longestCpu / 1000.0; }

private:
    void turn()
    {
        const qint64 cpu = threadCpuMicros();
        m_longestWall = std::max(m_longestWall, m_wall.nsecsElapsed() / 1000);
        m_longestCpu = std::max(m_longestCpu, cpu - m_cpu);
        m_wall.restart();
        m_cpu = cpu;
    }

    QTimer m_tick;
    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
    qint64 m_longestWall = 0;
    qint64 m_longestCpu = 0;
};

int serve()
{
    const QByteArray numbers = numbersAnswer();
    const QByteArray records = recordsAnswer();
    httpcore::HttpServer server([&](const httpcore::HttpRequest &request) {
        if (request.path.endsWith(QLatin1String("small")))
            return httpcore::HttpServer::Reply::now(httpcore::HttpResponse::withBody(200, "application/json", "{}"));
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
    StallWatch watch;
    // A first request sets up what every later one shares (the network stack, its
    // plug-ins): not counted.
    test::awaitTask(fetchValue(&client, QStringLiteral("/small")));

    test::PeakMemory memory;
    QElapsedTimer took;
    took.start();
    watch.start();
    const qsizetype outcome = test::awaitTask(fetchValue(&client, QStringLiteral("/") + name));
    // The answer is gone by now: the stall of freeing it counts too.
    QCoreApplication::processEvents();
    watch.stop();
    const qint64 peak = memory.growth();
    const double wall = watch.longestWallMs();
    const double cpu = watch.longestCpuMs();

    // The same loop, idle for as long: the longest gap the machine alone causes.
    watch.start();
    QEventLoop idle;
    QTimer::singleShot(took.elapsed(), &idle, &QEventLoop::quit);
    idle.exec();
    watch.stop();
    std::printf("%s %lld %.1f %.1f %.1f %s\n", qPrintable(name), peak, wall, cpu, watch.longestWallMs(),
                outcome > 0 ? "decoded" : "refused");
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
    std::printf("answer    size MB  peak extra MB  peak/size  stall ms  UI thread busy ms  idle stall ms  stall/idle"
                "  outcome\n");
    struct Medians
    {
        QString name;
        double peakRatio;
        double busyMs;
        double stallRatio;
    };
    QList<Medians> summary;
    for (const QString name : {QStringLiteral("numbers"), QStringLiteral("records")}) {
        QList<double> peakRatios;
        QList<double> busy;
        QList<double> stallRatios;
        for (int run = 0; run < runs; ++run) {
            QProcess client;
            client.start(app.applicationFilePath(), {QStringLiteral("--fetch"), base, name});
            client.waitForFinished(300000);
            const QList<QByteArray> fields = client.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() < 6)
                continue;
            const double peak = fields[1].toDouble() / 1e6;
            const double size = answerBytes / 1e6;
            const double stall = fields[2].toDouble();
            const double idle = fields[4].toDouble();
            std::printf("%-8s  %7.1f  %13.1f  %9.2f  %8.1f  %17.1f  %13.1f  %10.1f  %s\n", qPrintable(name), size, peak,
                        peak / size, stall, fields[3].toDouble(), idle, stall / std::max(idle, 0.001),
                        fields[5].constData());
            peakRatios.append(peak / size);
            busy.append(fields[3].toDouble());
            stallRatios.append(stall / std::max(idle, 0.001));
        }
        if (!busy.isEmpty())
            summary.append({name, median(peakRatios), median(busy), median(stallRatios)});
    }
    std::printf("\nmedians of %d runs; targets: peak at most %.0f times the answer, UI thread busy at most %.0f ms\n",
                runs, peakTarget, stallTargetMs);
    for (const Medians &answer : summary) {
        std::printf("%-8s  peak/size %.2f (ratio to the target %.2f)   UI thread busy %.1f ms (ratio to the target "
                    "%.2f)   stall/idle %.1f   %s\n",
                    qPrintable(answer.name), answer.peakRatio, answer.peakRatio / peakTarget, answer.busyMs,
                    answer.busyMs / stallTargetMs, answer.stallRatio,
                    answer.peakRatio <= peakTarget && answer.busyMs <= stallTargetMs ? "within" : "OVER");
    }
    server.kill();
    server.waitForFinished();
    return 0;
}
