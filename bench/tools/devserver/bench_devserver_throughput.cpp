// Requests per second of the local platform server against nginx (one worker, as the local
// server has one thread) serving the same 4 KiB file on the same machine to the same client:
// 16 keep-alive connections, rounds of 5 s after 2 s of warming, the two servers in turn.
// Prints each round and the ratio of the medians (local server / nginx). nginx comes from
// Debian's nginx-light package; without it the benchmark says so and stops.

#include "load_client.h"
#include "load_round.h"
#include "server_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

using namespace kelza::bench;

namespace {

constexpr int connections = 16;
constexpr int rounds = 5;
constexpr auto warming = std::chrono::seconds(2);
constexpr auto measuring = std::chrono::seconds(5);

LoadRound measure(quint16 port, const QByteArray &path)
{
    LoadClient client({port, connections, {path}, {}});
    return measureRound(client, warming, measuring);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString data = work.filePath(QStringLiteral("devserver"));
    const QString nginxDir = work.filePath(QStringLiteral("nginx"));
    QDir().mkpath(data);
    QDir().mkpath(nginxDir);
    auto devServer = ServerProcess::startDevServer(QStringLiteral(KELZA_DEVSERVER_PROGRAM), data);
    if (!devServer) {
        std::fprintf(stderr, "the local server did not start\n");
        return 2;
    }
    const QString storage = data + QStringLiteral("/storage");
    const QByteArray path = writeSampleFile(storage);
    auto nginx = ServerProcess::startNginx(nginxDir, storage);
    if (!nginx) {
        std::fprintf(stderr, "nginx is missing or did not start (Debian package nginx-light)\n");
        return 2;
    }

    std::printf("round  local server req/s  nginx req/s  failed\n");
    std::vector<double> local;
    std::vector<double> baseline;
    for (int round = 1; round <= rounds; ++round) {
        // The order alternates, so that neither server always runs on a warmer machine.
        const bool localFirst = round % 2 == 1;
        const LoadRound first = measure(localFirst ? devServer->port() : nginx->port(), path);
        const LoadRound second = measure(localFirst ? nginx->port() : devServer->port(), path);
        const LoadRound &ours = localFirst ? first : second;
        const LoadRound &theirs = localFirst ? second : first;
        local.push_back(ours.perSecond);
        baseline.push_back(theirs.perSecond);
        std::printf("%5d  %18.0f  %11.0f  %6lld\n", round, ours.perSecond, theirs.perSecond,
                    ours.failed + theirs.failed);
        std::fflush(stdout);
    }
    std::printf("\nratio (local server / nginx, medians): %.2f\n", median(local) / median(baseline));
    return 0;
}
