#pragma once

#include "http_message.h"

#include <QByteArray>

#include <optional>

namespace kelza::devserver {

// Incremental parser of HTTP/1.1 requests with a Content-Length body (what Qt's
// network access manager sends). Feed bytes as they arrive, then take requests.
class HttpRequestParser
{
public:
    enum class State { NeedMore, Ready, Invalid };

    static constexpr qsizetype maxHeaderBytes = 64 * 1024;
    static constexpr qsizetype maxBodyBytes = 32 * 1024 * 1024;

    void feed(const QByteArray &bytes);
    // Ready: take() gives the next request; Invalid: the connection must be closed,
    // errorStatus() tells which answer to send first.
    State state();
    HttpRequest take();
    int errorStatus() const { return m_errorStatus; }
    // Whether the request taken last asked to keep the connection open.
    bool keepAlive() const { return m_keepAlive; }

private:
    bool parseHead(const QByteArray &head);
    State fail(int status);

    QByteArray m_buffer;
    std::optional<HttpRequest> m_pending;
    qsizetype m_bodyLength = 0;
    int m_errorStatus = 0;
    bool m_keepAlive = true;
    bool m_pendingKeepAlive = true;
};

} // namespace kelza::devserver
