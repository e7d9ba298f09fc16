// The share of the local platform server that silent clients leave to busy ones, all on
// 127.0.0.1: 64 connections, of which 48 ask a 4 KiB media file without pause and 16 say
// nothing (each opened again at once whenever the server closes it). Rounds of 5 s after 2 s
// of warming, with and without the silent ones in turn; prints each round and the ratio of
// the medians (with / without). The goal is a ratio of at least 0.8; the exit status is 1
// below it.

#include "load_client.h"
#include "load_round.h"
#include "server_process.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

using namespace kelza::bench;

namespace {

constexpr int busyConnections = 48;
constexpr int silentConnections = 16;
constexpr int rounds = 5;
constexpr double goal = 0.8;
constexpr auto warming = std::chrono::seconds(2);
constexpr auto measuring = std::chrono::seconds(5);

int openLoopbackConnection(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Connections that send nothing, each opened again as soon as the server closes it, from one
// thread until stopped.
class SilentClients
{
public:
    SilentClients(quint16 port, int count)
        : m_thread([this, port, count] { run(port, count); })
    { }
    ~SilentClients()
    {
        m_running = false;
        m_thread.join();
    }

    qint64 reopened() const { return m_reopened.load(); }

private:
    void run(quint16 port, int count)
    {
        std::vector<pollfd> fds(std::size_t(count), pollfd{-1, POLLIN, 0});
        while (m_running) {
            for (pollfd &each : fds) {
                if (each.fd < 0) {
                    each.fd = openLoopbackConnection(port);
                    m_reopened += each.fd >= 0 ? 1 : 0;
                }
            }
            ::poll(fds.data(), fds.size(), 50);
            for (pollfd &each : fds) {
                char byte = 0;
                // Readable means closed: the server never writes to a silent client.
                if (each.fd >= 0 && (each.revents & (POLLIN | POLLHUP | POLLERR)) &&
                    ::recv(each.fd, &byte, 1, MSG_DONTWAIT) <= 0) {
                    ::close(each.fd);
                    each.fd = -1;
                }
                each.revents = 0;
            }
        }
        for (const pollfd &each : fds) {
            if (each.fd >= 0)
                ::close(each.fd);
        }
    }

    std::atomic<bool> m_running{true};
    std::atomic<qint64> m_reopened{0};
    std::thread m_thread;
};

struct Round
{
    LoadRound load;
    qint64 silentReopened = 0;
};

Round measure(quint16 port, const QByteArray &path, bool withSilent)
{
    std::optional<SilentClients> silent;
    if (withSilent)
        silent.emplace(port, silentConnections);
    LoadClient client({port, busyConnections, {path}, {}});
    const LoadRound load = measureRound(client, warming, measuring);
    return {load, silent ? silent->reopened() : 0};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    auto server = ServerProcess::startDevServer(QStringLiteral(KELZA_DEVSERVER_PROGRAM), data.path());
    if (!server) {
        std::fprintf(stderr, "the local server did not start\n");
        return 2;
    }
    const QByteArray path = writeSampleFile(data.path() + QStringLiteral("/storage"));

    std::printf("round  busy only req/s  with silent req/s  failed  silent opened\n");
    std::vector<double> alone;
    std::vector<double> shared;
    for (int round = 1; round <= rounds; ++round) {
        const Round without = measure(server->port(), path, false);
        const Round with = measure(server->port(), path, true);
        alone.push_back(without.load.perSecond);
        shared.push_back(with.load.perSecond);
        std::printf("%5d  %15.0f  %17.0f  %6lld  %13lld\n", round, without.load.perSecond, with.load.perSecond,
                    without.load.failed + with.load.failed, with.silentReopened);
        std::fflush(stdout);
    }
    const double ratio = median(shared) / median(alone);
    std::printf("\nratio (with silent / busy only, medians): %.2f (goal %.1f or more)\n", ratio, goal);
    return ratio >= goal ? 0 : 1;
}
