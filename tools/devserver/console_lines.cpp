#include "console_lines.h"

#include <QMetaObject>

namespace kelza::devserver {

namespace {

// Beyond this, the waiting lines leave without waiting for the end of the turn.
constexpr qsizetype pendingBytesLimit = 64 * 1024;

} // namespace

ConsoleLines::ConsoleLines(std::FILE *stream, QObject *parent)
    : QObject(parent)
    , m_stream(stream)
{ }

ConsoleLines::~ConsoleLines()
{
    flush();
}

void ConsoleLines::write(const QString &line)
{
    m_pending += line.toUtf8();
    m_pending += '\n';
    if (m_pending.size() >= pendingBytesLimit) {
        flush();
        return;
    }
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &ConsoleLines::flush, Qt::QueuedConnection);
    }
}

void ConsoleLines::flush()
{
    m_flushQueued = false;
    if (m_pending.isEmpty())
        return;
    std::fwrite(m_pending.constData(), 1, size_t(m_pending.size()), m_stream);
    std::fflush(m_stream);
    m_pending.resize(0); // keeps its room for the next turn
}

} // namespace kelza::devserver
