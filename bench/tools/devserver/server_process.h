#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace kelza::bench {

// A server started as a child process for a load, listening on a loopback port; stopped when
// destroyed. Its console output goes to a file in the given folder.
class ServerProcess
{
public:
    ~ServerProcess();

    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // The local platform server on a fresh copy of its demo data in `dataDir`.
    static std::unique_ptr<ServerProcess> startDevServer(const QString &program, const QString &dataDir);
    // nginx with one worker serving `root` under /storage/, or nothing when nginx is missing.
    static std::unique_ptr<ServerProcess> startNginx(const QString &workDir, const QString &root);

    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    // The resident memory of the process, in KiB (0 once it has gone).
    qint64 residentKiB() const;
    // Its connections whose client has closed while it has not (CLOSE-WAIT).
    int closeWaitConnections() const;

private:
    ServerProcess() = default;
    bool start(const QString &program, const QStringList &arguments, const QString &outputFile);

    QProcess m_process;
    quint16 m_port = 0;
};

// Writes the file the loads ask for under `storageDir`; answers its path below /storage/.
QByteArray writeSampleFile(const QString &storageDir);

} // namespace kelza::bench
