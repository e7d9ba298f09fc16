#include "platform/http/body_reader.h"

#include <QNetworkReply>

namespace kelza::http {

namespace {

// What the network stack may hold for a reply before it is read, hence the most one read
// copies. Copying into the body is the first write to its memory, slow where the
// system's page faults are (virtual machines): a quarter of a megabyte takes a few
// milliseconds of the thread that reads.
constexpr qint64 readAheadBytes = 256 * 1024;

} // namespace

BodyReader::BodyReader(QNetworkReply *reply, qint64 limit)
    : QObject(reply)
    , m_reply(reply)
    , m_limit(limit)
{
    reply->setReadBufferSize(readAheadBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, &BodyReader::checkLength);
    connect(reply, &QNetworkReply::readyRead, this, &BodyReader::read);
}

QByteArray BodyReader::takeBody()
{
    read();
    return std::exchange(m_body, {});
}

void BodyReader::checkLength()
{
    bool ok = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (!ok)
        return;
    if (length > m_limit) {
        refuse();
        return;
    }
    // A compressed body arrives larger than announced: the reserve is only a start.
    if (length > m_body.capacity())
        m_body.reserve(length);
}

void BodyReader::read()
{
    if (m_tooLarge)
        return;
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    const qint64 needed = m_body.size() + available;
    if (needed > m_limit) {
        refuse();
        return;
    }
    // Grows as QByteArray would, but never past the limit.
    if (needed > m_body.capacity())
        m_body.reserve(qMin(m_limit, qMax(needed, 2 * m_body.capacity())));
    // Read straight into the body: one copy, and no piece of fresh memory in between.
    const qsizetype start = m_body.size();
    m_body.resize(needed);
    const qint64 read = m_reply->read(m_body.data() + start, available);
    m_body.truncate(start + qMax<qint64>(read, 0));
}

void BodyReader::refuse()
{
    m_tooLarge = true;
    m_body = QByteArray();
    m_reply->abort();
}

} // namespace kelza::http
