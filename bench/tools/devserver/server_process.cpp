/*
 * Runs the servers under load as child processes and looks at them from outside. Both start
 * functions launch a child with its console sent to a file, then poll until it is ready: the local
 * server by the port it prints, nginx by a connection that succeeds. A start that fails returns
 * null, and the half-started child is stopped by the destructor. The figures on memory and
 * connections are read from Linux's /proc, and the sample file is written where both servers can
 * find it.
 */
#include "server_process.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace kelza::bench {

namespace {

constexpr auto startWait = std::chrono::seconds(60);
constexpr auto pollPause = std::chrono::milliseconds(50);

// A loopback port free at the time of asking.
quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // sin_port stays 0, which makes bind pick an unused port; getsockname then reads it back. The
    // result is 0 when either call fails.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A completed connect is enough to show that the port is listening; nothing is sent, and the probe
// connection is closed at once.
bool accepts(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// The port the local platform server announces on its console, once it has.
quint16 announcedPort(const QString &outputFile)
{
    // The "/api" after the digits matters: the file may be read while the line is half written,
    // and without it a port 45123 could be taken for 451.
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/api"));
    QFile file(outputFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch match = listening.match(QString::fromUtf8(file.readAll()));
    return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
}

// Tries `ready` every 50 ms for at most 60 s. It runs once per turn and may have effects, as when
// startDevServer stores the port from inside it.
template<typename Ready>
bool waitUntil(Ready ready, const QProcess &process)
{
    const auto deadline = std::chrono::steady_clock::now() + startWait;
    while (std::chrono::steady_clock::now() < deadline && process.state() != QProcess::NotRunning) {
        if (ready())
            return true;
        std::this_thread::sleep_for(pollPause);
    }
    return false;
}

} // namespace

ServerProcess::~ServerProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // The server gets ten seconds to end by itself before it is killed; the last wait then
    // collects the killed child, so that no process outlives this object.
    if (!m_process.waitForFinished(10'000))
        m_process.kill();
    m_process.waitForFinished();
}

bool ServerProcess::start(const QString &program, const QStringList &arguments, const QString &outputFile)
{
    // Error output joins the standard output in the one file, so whichever of the two the server
    // announces its port on, announcedPort finds it.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(outputFile);
    m_process.start(program, arguments);
    return m_process.waitForStarted();
}

std::unique_ptr<ServerProcess> ServerProcess::startDevServer(const QString &program, const QString &dataDir)
{
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<ServerProcess> server(new ServerProcess);
    const QString output = dataDir + QStringLiteral("/console.log");
    if (!server->start(program,
                       {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dataDir,
                        QStringLiteral("--reset")},
                       output))
        return nullptr;
    // The assignment is also the test: m_port stays 0 until the line with the port has appeared in
    // the console file.
    if (!waitUntil([&] { return (server->m_port = announcedPort(output)) != 0; }, server->m_process))
        return nullptr;
    return server;
}

std::unique_ptr<ServerProcess> ServerProcess::startNginx(const QString &workDir, const QString &root)
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    // /usr/sbin is often not in the PATH of an ordinary user, though Debian installs nginx there.
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin")});
    if (program.isEmpty())
        return nullptr;
    std::unique_ptr<ServerProcess> server(new ServerProcess);
    // Unlike the local server, nginx has to find its port in the configuration, so one is chosen
    // beforehand.
    server->m_port = freePort();
    // One worker, as the local server has one thread; its access log written like the local
    // server's console.
    // Run as root, nginx would hand the work to "nobody", who cannot read the private folder.
    const QString user = ::geteuid() == 0 ? QStringLiteral("user root;\n") : QString();
    // "daemon off" keeps nginx's master process as the direct child, so the destructor's terminate
    // reaches it. The pid, log and temporary paths lie in workDir, as the built-in ones may not be
    // writable. The alias swaps the /storage/ prefix for `root`: /storage/bench/sample.png is read
    // from root/bench/sample.png.
    const QString config = user +
        QStringLiteral("daemon off;\n"
                       "worker_processes 1;\n"
                       "pid %1/nginx.pid;\n"
                       "events { worker_connections 1024; }\n"
                       "http {\n"
                       "  access_log %1/access.log;\n"
                       "  client_body_temp_path %1/body;\n"
                       "  proxy_temp_path %1/proxy;\n"
                       "  fastcgi_temp_path %1/fastcgi;\n"
                       "  uwsgi_temp_path %1/uwsgi;\n"
                       "  scgi_temp_path %1/scgi;\n"
                       "  server {\n"
                       "    listen 127.0.0.1:%2;\n"
                       "    location /storage/ { alias %3/; }\n"
                       "  }\n"
                       "}\n")
            .arg(workDir)
            .arg(server->m_port)
            .arg(root);
    QFile file(workDir + QStringLiteral("/nginx.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        return nullptr;
    // Closing flushes the buffered text, so nginx reads a complete configuration when it starts.
    file.close();
    if (!server->start(program,
                       {QStringLiteral("-p"), workDir, QStringLiteral("-e"), workDir + QStringLiteral("/error.log"),
                        QStringLiteral("-c"), file.fileName()},
                       workDir + QStringLiteral("/console.log")))
        return nullptr;
    const quint16 port = server->m_port;
    if (!waitUntil([port] { return accepts(port); }, server->m_process))
        return nullptr;
    return server;
}

qint64 ServerProcess::residentKiB() const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmRSS:    5120 kB" loses its six-character label and its padding, and
        // the first word left, 5120, is the figure.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

int ServerProcess::closeWaitConnections() const
{
    // /proc/net/tcp: "sl local_address rem_address st …", addresses and states in hex.
    static constexpr QByteArrayView closeWait = "08";
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    // The table writes ports as four uppercase hex digits: 8080 becomes 1F90, and 80 becomes 0050
    // thanks to the padding.
    const QByteArray ownPort = QByteArray::number(m_port, 16).toUpper().rightJustified(4, '0');
    int count = 0;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Only the local address is compared. On loopback the client's end of each connection is
        // listed as well, with this port as its remote address, and must not be counted. The size
        // test skips the empty piece after the last line break.
        if (fields.size() > 3 && fields.at(1).endsWith(':' + ownPort) && fields.at(3) == closeWait)
            ++count;
    }
    return count;
}

QByteArray writeSampleFile(const QString &storageDir)
{
    // About the size of a small avatar.
    QDir().mkpath(storageDir + QStringLiteral("/bench"));
    QFile file(storageDir + QStringLiteral("/bench/sample.png"));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(4096, '\x42'));
    // This is the path to request, not the place on disk: /storage/ stands for storageDir.
    return "/storage/bench/sample.png";
}

} // namespace kelza::bench
