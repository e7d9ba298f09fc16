#include "http_core/http_request_parser.h"

#include <QList>
#include <QUrl>

namespace kelza::httpcore {

namespace {

constexpr qsizetype maxChunkSizeLine = 1024;

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// 1*DIGIT, nothing else (no sign, no space); none when it is not that or too large.
std::optional<qint64> decimalLength(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<qint64> hexLength(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

bool listHas(const QByteArray &list, QByteArrayView token)
{
    for (const QByteArray &item : list.split(',')) {
        if (token.compare(item.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

HttpRequestParser::HttpRequestParser(HttpLimits limits)
    : m_limits(limits)
{ }

void HttpRequestParser::feed(QByteArrayView bytes)
{
    if (m_errorStatus == 0)
        m_buffer.append(bytes);
}

qsizetype HttpRequestParser::bufferedBytes() const
{
    return m_buffer.size() + (m_pending ? m_pending->body.size() : 0);
}

bool HttpRequestParser::fail(int status)
{
    m_errorStatus = status;
    m_buffer.clear();
    m_pending.reset();
    return false;
}

HttpRequestParser::State HttpRequestParser::state()
{
    for (;;) {
        if (m_errorStatus != 0)
            return State::Invalid;
        bool advanced = false;
        switch (m_stage) {
        case Stage::Head:
            advanced = readHead();
            break;
        case Stage::Body:
            advanced = readBody();
            break;
        case Stage::ChunkSize:
            advanced = readChunkSize();
            break;
        case Stage::ChunkData:
            advanced = readChunkData();
            break;
        case Stage::ChunkEnd:
            advanced = readChunkEnd();
            break;
        case Stage::Trailers:
            advanced = readTrailers();
            break;
        case Stage::Done:
            return State::Ready;
        }
        if (!advanced)
            return m_errorStatus != 0 ? State::Invalid : State::NeedMore;
    }
}

HttpRequest HttpRequestParser::take()
{
    HttpRequest request = std::move(*m_pending);
    m_pending.reset();
    m_stage = Stage::Head;
    m_keepAlive = m_pendingKeepAlive;
    return request;
}

bool HttpRequestParser::readHead()
{
    // Each byte of the head is looked at once, where the last look stopped: a head that
    // arrives a byte at a time costs no more than one that arrives whole. Every line feed
    // must follow a carriage return, and every carriage return precede a line feed: a
    // client that ends its lines otherwise would wait for an end that never comes, and a
    // lone CR inside a value could be read as a line end by whatever reads it next.
    const qsizetype size = m_buffer.size();
    qsizetype end = -1;
    for (; m_scanned < size; ++m_scanned) {
        const char c = m_buffer.at(m_scanned);
        const bool afterCarriageReturn = m_scanned > 0 && m_buffer.at(m_scanned - 1) == '\r';
        if (c == '\n') {
            if (!afterCarriageReturn)
                return fail(400);
            // CRLF CRLF: the blank line that ends the head.
            if (m_scanned >= 3 && m_buffer.at(m_scanned - 2) == '\n') {
                end = m_scanned + 1;
                break;
            }
        } else if (afterCarriageReturn) {
            return fail(400);
        }
        if (m_scanned >= m_limits.maxHeaderBytes)
            return fail(431);
    }
    if (end < 0)
        return false;
    if (end > m_limits.maxHeaderBytes)
        return fail(431);
    const QByteArray head = m_buffer.left(end - 4);
    m_buffer.remove(0, end);
    m_scanned = 0;
    return parseHead(head);
}

bool HttpRequestParser::parseHead(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.first().chopped(lines.size() > 1 ? 1 : 0).split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[1].startsWith('/'))
        return fail(400);
    const QByteArray &version = requestLine[2];
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return fail(version.startsWith("HTTP/") ? 505 : 400);
    const QUrl target = QUrl::fromEncoded(requestLine[1]);
    if (!target.isValid())
        return fail(400);

    HttpRequest request;
    request.method = requestLine[0];
    request.path = target.path(QUrl::FullyDecoded);
    request.query = QUrlQuery(target.query(QUrl::FullyEncoded));
    std::optional<qint64> contentLength;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Each line but the last still ends with the CR of its CRLF.
        const QByteArray line = i + 1 < lines.size() ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        // No space before the colon, no folded continuation line.
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
            return fail(400);
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            // A second length, even an equal one, makes the body's end ambiguous.
            if (contentLength)
                return fail(400);
            contentLength = decimalLength(value);
            if (!contentLength)
                return fail(400);
        } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
            if (chunked)
                return fail(400);
            if (value.compare("chunked", Qt::CaseInsensitive) != 0)
                return fail(501);
            chunked = true;
        }
        request.headers.append({name, value});
    }
    if (chunked && contentLength)
        return fail(400);
    if (contentLength && *contentLength > m_limits.maxBodyBytes)
        return fail(413);

    const QByteArray connection = request.header("connection");
    m_pendingKeepAlive = version == "HTTP/1.1" ? !listHas(connection, "close") : listHas(connection, "keep-alive");
    m_pending = std::move(request);
    m_bodyLength = contentLength.value_or(0);
    m_trailerBytes = 0;
    m_stage = chunked ? Stage::ChunkSize : Stage::Body;
    return true;
}

bool HttpRequestParser::readBody()
{
    if (m_buffer.size() < m_bodyLength)
        return false;
    m_pending->body = m_buffer.left(m_bodyLength);
    m_buffer.remove(0, m_bodyLength);
    m_stage = Stage::Done;
    return true;
}

std::optional<QByteArray> HttpRequestParser::takeLine()
{
    const qsizetype lineFeed = m_buffer.indexOf('\n');
    if (lineFeed < 0)
        return std::nullopt;
    if (lineFeed == 0 || m_buffer.at(lineFeed - 1) != '\r') {
        fail(400);
        return std::nullopt;
    }
    QByteArray line = m_buffer.left(lineFeed - 1);
    m_buffer.remove(0, lineFeed + 1);
    return line;
}

bool HttpRequestParser::readChunkSize()
{
    const std::optional<QByteArray> line = takeLine();
    if (!line)
        return m_errorStatus == 0 && m_buffer.size() > maxChunkSizeLine ? fail(400) : false;
    QByteArrayView size(*line);
    if (const qsizetype semicolon = size.indexOf(';'); semicolon >= 0)
        size = size.first(semicolon);
    const std::optional<qint64> length = hexLength(size.trimmed());
    if (!length)
        return fail(400);
    if (*length == 0) {
        m_stage = Stage::Trailers;
        return true;
    }
    if (*length > m_limits.maxBodyBytes - m_pending->body.size())
        return fail(413);
    m_bodyLength = *length;
    m_stage = Stage::ChunkData;
    return true;
}

bool HttpRequestParser::readChunkData()
{
    const qsizetype part = qMin(m_bodyLength, m_buffer.size());
    m_pending->body.append(QByteArrayView(m_buffer).first(part));
    m_buffer.remove(0, part);
    m_bodyLength -= part;
    if (m_bodyLength > 0)
        return false;
    m_stage = Stage::ChunkEnd;
    return true;
}

bool HttpRequestParser::readChunkEnd()
{
    if (m_buffer.size() < 2)
        return false;
    if (!m_buffer.startsWith("\r\n"))
        return fail(400);
    m_buffer.remove(0, 2);
    m_stage = Stage::ChunkSize;
    return true;
}

bool HttpRequestParser::readTrailers()
{
    // Trailer fields are read and dropped; an empty line ends them.
    for (;;) {
        const std::optional<QByteArray> line = takeLine();
        if (!line)
            return m_errorStatus == 0 && m_trailerBytes + m_buffer.size() > m_limits.maxHeaderBytes ? fail(431) : false;
        m_trailerBytes += line->size() + 2;
        if (m_trailerBytes > m_limits.maxHeaderBytes)
            return fail(431);
        if (line->isEmpty()) {
            m_stage = Stage::Done;
            return true;
        }
    }
}

} // namespace kelza::httpcore
