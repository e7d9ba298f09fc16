#pragma once

#include <QByteArray>
#include <QFile>

namespace kelza::test {

// The memory the process has held at its peak since the last reset, over what it held
// then (Linux: the resident set's high-water mark, reset through /proc/self/clear_refs).
class PeakMemory
{
public:
    PeakMemory() { reset(); }

    void reset()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        m_base = field("VmRSS:");
    }
    // Bytes, or -1 when the system does not tell.
    qint64 growth() const
    {
        const qint64 peak = field("VmHWM:");
        return peak < 0 || m_base < 0 ? -1 : peak - m_base;
    }

private:
    static qint64 field(const QByteArray &name)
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

    qint64 m_base = -1;
};

} // namespace kelza::test
