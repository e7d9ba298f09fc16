/*
 * Speaks just enough HTTP/1.1 over one blocking IPv4 loopback socket to send a request and cut its
 * answer out of the byte stream. Answers are assembled in m_buffer, which receive fills, and bytes
 * beyond the answer returned stay there for the next read. A failure shows as a closed descriptor
 * after construction, false from send, or nothing from readAnswer. Registering an account is one
 * such exchange on a short-lived connection of its own.
 */
#include "http_connection.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelza::bench {

HttpConnection::HttpConnection(quint16 port, std::chrono::milliseconds timeout)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    timeval wait{};
    // Split into whole seconds and microseconds: 1500 ms gives 1 s and 500000 µs. A timeout of
    // zero would make the socket wait without limit. The limit applies to each socket call, not to
    // a whole answer.
    wait.tv_sec = timeout.count() / 1000;
    wait.tv_usec = (timeout.count() % 1000) * 1000;
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    const int noDelay = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        close();
}

HttpConnection::~HttpConnection()
{
    close();
}

bool HttpConnection::send(const QByteArray &request)
{
    qsizetype sent = 0;
    while (sent < request.size()) {
        // The kernel may take only part of the request, so the loop goes on from `sent`.
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the process.
        const ssize_t n = ::send(m_fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

std::optional<HttpConnection::Answer> HttpConnection::readAnswer()
{
    qsizetype headEnd = -1;
    while ((headEnd = m_buffer.indexOf("\r\n\r\n")) < 0) {
        if (!receive())
            return std::nullopt;
    }
    // Lowercased because header names may come in any case; the body is cut from m_buffer, so it
    // keeps its own.
    const QByteArray head = m_buffer.left(headEnd).toLower();
    static constexpr QByteArrayView lengthField = "\r\ncontent-length:";
    const qsizetype statusAt = head.indexOf(' ');
    const qsizetype lengthAt = head.indexOf(lengthField);
    if (statusAt < 0 || lengthAt < 0)
        return std::nullopt;
    const qsizetype valueAt = lengthAt + lengthField.size();
    const qsizetype valueEnd = head.indexOf("\r\n", valueAt);
    bool ok = false;
    // When Content-Length is the last header, no line break follows it in `head`, valueEnd is -1
    // and mid takes the rest.
    const qsizetype bodyLength = head.mid(valueAt, valueEnd < 0 ? -1 : valueEnd - valueAt).trimmed().toLongLong(&ok);
    if (!ok || bodyLength < 0)
        return std::nullopt;
    m_closedByPeer = head.contains("\r\nconnection: close");
    const qsizetype bodyAt = headEnd + 4;
    while (m_buffer.size() < bodyAt + bodyLength) {
        if (!receive())
            return std::nullopt;
    }
    // In "http/1.1 200 ok" the first space is at 8, so the three characters from 9 give 200.
    Answer answer{head.mid(statusAt + 1, 3).toInt(), m_buffer.mid(bodyAt, bodyLength)};
    m_buffer.remove(0, bodyAt + bodyLength);
    return answer;
}

bool HttpConnection::receive()
{
    char chunk[64 * 1024];
    const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    // Zero means the peer closed its side, a negative value an error or an expired wait; both end
    // the answer being read.
    if (n <= 0)
        return false;
    m_buffer.append(chunk, n);
    return true;
}

void HttpConnection::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Lets the destructor call close again after a failed connect without closing the descriptor
    // twice.
    m_fd = -1;
}

QByteArray registerAccount(quint16 port)
{
    // A fresh identity at each run: the server keeps accounts between runs of one data folder.
    const QByteArray stamp = QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    // The stamp 1700000123456 gives the telephone +33000123456, from its last nine digits.
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("nom"), QStringLiteral("Charge")},
                                  {QStringLiteral("prenoms"), QStringLiteral("Banc")},
                                  {QStringLiteral("email"), QString::fromLatin1("banc" + stamp + "@example.org")},
                                  {QStringLiteral("telephone"), QString::fromLatin1("+33" + stamp.right(9))},
                                  {QStringLiteral("pass"), QString::fromLatin1(stamp.toHex())}})
            .toJson(QJsonDocument::Compact);
    HttpConnection connection(port, std::chrono::seconds(10));
    const QByteArray request = "POST /api/auth/register HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    if (!connection.isOpen() || !connection.send(request))
        return {};
    const auto answer = connection.readAnswer();
    if (!answer || answer->status != 201)
        return {};
    // A body without a token ends as an empty string too, the same result as a refusal.
    return QJsonDocument::fromJson(answer->body).object().value(QStringLiteral("token")).toString().toUtf8();
}

} // namespace kelza::bench
