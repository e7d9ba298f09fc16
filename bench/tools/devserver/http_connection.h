#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

namespace kelza::bench {

// One blocking keep-alive connection to a loopback port, and the few parts of HTTP/1.1 a load
// needs: requests written whole, answers framed by Content-Length.
class HttpConnection
{
public:
    struct Answer
    {
        int status = 0;
        QByteArray body;
    };

    HttpConnection(quint16 port, std::chrono::milliseconds timeout);
    ~HttpConnection();

    HttpConnection(const HttpConnection &) = delete;
    HttpConnection &operator=(const HttpConnection &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Whether the last answer said the server closes the connection after it.
    bool closedByPeer() const { return m_closedByPeer; }

    bool send(const QByteArray &request);
    // The next answer; nothing when the connection fails, the wait times out or the answer
    // is not framed by a length.
    std::optional<Answer> readAnswer();

private:
    bool receive();
    void close();

    int m_fd = -1;
    bool m_closedByPeer = false;
    QByteArray m_buffer;
};

// Opens an account on the local platform server and answers its session token (empty when
// the server refuses).
QByteArray registerAccount(quint16 port);

} // namespace kelza::bench
