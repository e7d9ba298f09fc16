#include "http_request_parser.h"

#include <QList>
#include <QUrl>

namespace kelza::devserver {

void HttpRequestParser::feed(const QByteArray &bytes)
{
    m_buffer += bytes;
}

HttpRequestParser::State HttpRequestParser::fail(int status)
{
    m_errorStatus = status;
    m_buffer.clear();
    m_pending.reset();
    return State::Invalid;
}

HttpRequestParser::State HttpRequestParser::state()
{
    if (m_errorStatus != 0)
        return State::Invalid;
    if (!m_pending) {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return m_buffer.size() > maxHeaderBytes ? fail(431) : State::NeedMore;
        const QByteArray head = m_buffer.left(end);
        m_buffer.remove(0, end + 4);
        if (!parseHead(head))
            return State::Invalid;
    }
    if (m_buffer.size() < m_bodyLength)
        return State::NeedMore;
    return State::Ready;
}

HttpRequest HttpRequestParser::take()
{
    HttpRequest request = std::move(*m_pending);
    m_pending.reset();
    request.body = m_buffer.left(m_bodyLength);
    m_buffer.remove(0, m_bodyLength);
    m_bodyLength = 0;
    m_keepAlive = m_pendingKeepAlive;
    return request;
}

bool HttpRequestParser::parseHead(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        fail(400);
        return false;
    }
    HttpRequest request;
    request.method = requestLine[0].toUpper();
    const QUrl target = QUrl::fromEncoded(requestLine[1]);
    if (!target.isValid() || !requestLine[1].startsWith('/')) {
        fail(400);
        return false;
    }
    request.path = target.path(QUrl::FullyDecoded);
    request.query = QUrlQuery(target.query(QUrl::FullyEncoded));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            fail(400);
            return false;
        }
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    if (request.headers.contains("transfer-encoding")) {
        fail(411);
        return false;
    }
    bool ok = true;
    const QByteArray length = request.headers.value("content-length", "0");
    m_bodyLength = length.toLongLong(&ok);
    if (!ok || m_bodyLength < 0) {
        fail(400);
        return false;
    }
    if (m_bodyLength > maxBodyBytes) {
        fail(413);
        return false;
    }
    const QByteArray connection = request.headers.value("connection").toLower();
    m_pendingKeepAlive = requestLine[2] == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";
    m_pending = std::move(request);
    return true;
}

} // namespace kelza::devserver
