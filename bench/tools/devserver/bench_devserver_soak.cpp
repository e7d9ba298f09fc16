// Soak of the local platform server on loopback: 16 keep-alive connections ask a media file
// and three lists without pause for --seconds (120 by default).
// Every 10 s it prints the answers and failures of those 10 s, the longest wait for one answer,
// the server's resident memory and its connections left in CLOSE-WAIT. After the first minute
// (the time for caches and buffers to reach their size) the memory must stay flat and every
// request be answered: the last lines say so and the exit status is 1 otherwise.

#include "http_connection.h"
#include "load_client.h"
#include "server_process.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <thread>

using namespace kelza::bench;

namespace {

constexpr int connections = 16;
constexpr int reportSeconds = 10;
constexpr int settleSeconds = 60;
// Flat: what one more page of records or a few connection buffers may add.
constexpr qint64 flatGrowthKiB = 4 * 1024;

int secondsAsked(const QCoreApplication &app)
{
    QCommandLineParser parser;
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Length of the soak."),
                                           QStringLiteral("seconds"), QStringLiteral("120"));
    parser.addOption(secondsOption);
    parser.process(app);
    return std::max(parser.value(secondsOption).toInt(), settleSeconds + reportSeconds);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = secondsAsked(app);
    QTemporaryDir data;
    auto server = ServerProcess::startDevServer(QStringLiteral(KELZA_DEVSERVER_PROGRAM), data.path());
    if (!server) {
        std::fprintf(stderr, "the local server did not start\n");
        return 2;
    }
    const QByteArray sample = writeSampleFile(data.path() + QStringLiteral("/storage"));
    const QByteArray token = registerAccount(server->port());
    if (token.isEmpty()) {
        std::fprintf(stderr, "no session: the local server refused the account\n");
        return 2;
    }
    LoadClient client({server->port(),
                       connections,
                       {sample, "/api/teams?page=1", "/api/matches?page=2", "/api/competitions?page=1"},
                       token});
    client.start();

    std::printf("%5s  %9s  %6s  %12s  %10s  %10s\n", "s", "answered", "failed", "longest ms", "RSS MiB", "CLOSE-WAIT");
    qint64 answered = 0;
    qint64 failed = 0;
    qint64 settledKiB = 0;
    qint64 failedAfterSettling = 0;
    qint64 longestAfterSettling = 0;
    for (int at = reportSeconds; at <= seconds; at += reportSeconds) {
        std::this_thread::sleep_for(std::chrono::seconds(reportSeconds));
        const qint64 nowAnswered = client.answered();
        const qint64 nowFailed = client.failed();
        const qint64 longest = client.takeLongestWaitMs();
        const qint64 resident = server->residentKiB();
        std::printf("%5d  %9lld  %6lld  %12lld  %10.1f  %10d\n", at, nowAnswered - answered, nowFailed - failed,
                    longest, double(resident) / 1024, server->closeWaitConnections());
        std::fflush(stdout);
        if (at == settleSeconds) {
            settledKiB = resident;
        } else if (at > settleSeconds) {
            failedAfterSettling += nowFailed - failed;
            longestAfterSettling = std::max(longestAfterSettling, longest);
        }
        answered = nowAnswered;
        failed = nowFailed;
    }
    client.stop();

    const qint64 growthKiB = server->residentKiB() - settledKiB;
    std::printf("\nafter the first minute: memory %+.1f MiB (flat below %+.1f), %lld failed, longest wait %lld ms\n",
                double(growthKiB) / 1024, double(flatGrowthKiB) / 1024, failedAfterSettling, longestAfterSettling);
    const bool held = growthKiB < flatGrowthKiB && failedAfterSettling == 0;
    std::printf("%s\n", held ? "held" : "NOT HELD");
    return held ? 0 : 1;
}
