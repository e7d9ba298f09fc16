#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdio>

namespace kelza::devserver {

// Console lines for a stream (standard output by default), in the order given. The lines of
// one turn of the event loop leave together once that turn is over, so that a busy server
// writes once for many answers; they also leave when many are waiting and when this goes.
class ConsoleLines : public QObject
{
    Q_OBJECT
public:
    explicit ConsoleLines(std::FILE *stream = stdout, QObject *parent = nullptr);
    ~ConsoleLines() override;

    void write(const QString &line);
    // Writes what is waiting now.
    void flush();

private:
    std::FILE *m_stream;
    QByteArray m_pending;
    bool m_flushQueued = false;
};

} // namespace kelza::devserver
