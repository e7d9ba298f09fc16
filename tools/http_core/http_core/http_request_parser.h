#pragma once

#include "http_core/http_request.h"

#include <QByteArray>

#include <optional>

namespace kelza::httpcore {

// What one request may hold.
struct HttpLimits
{
    // The request line and the headers, blank line included (and the trailers of a
    // chunked body).
    qsizetype maxHeaderBytes = 64 * 1024;
    // The body, after the chunked transfer encoding is removed.
    qsizetype maxBodyBytes = 32 * 1024 * 1024;
};

// Incremental parser of HTTP/1.1 requests, with a Content-Length or chunked body.
// Feed bytes as they arrive, then take requests; each byte of a head is examined once,
// however the head is cut. Lines end with CRLF: a bare LF or a bare CR, a malformed,
// signed or repeated Content-Length is refused (400); a head over the limit is refused
// with 431, a body over the limit with 413, an unknown transfer coding with 501.
class HttpRequestParser
{
public:
    enum class State { NeedMore, Ready, Invalid };

    explicit HttpRequestParser(HttpLimits limits = {});

    void feed(QByteArrayView bytes);
    // Ready: take() gives the next request; Invalid: the connection must be closed,
    // errorStatus() tells which answer to send first.
    State state();
    HttpRequest take();
    int errorStatus() const { return m_errorStatus; }
    // Whether the request taken last asked to keep the connection open.
    bool keepAlive() const { return m_keepAlive; }
    // What the parser holds: bytes not parsed yet and the body of the request in progress.
    qsizetype bufferedBytes() const;

private:
    enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Done };

    // Each consumes what it can from the buffer; false when it needs more bytes or failed.
    bool readHead();
    bool readBody();
    bool readChunkSize();
    bool readChunkData();
    bool readChunkEnd();
    bool readTrailers();
    bool parseHead(const QByteArray &head);
    // The next line (without its CRLF) removed from the buffer; none while incomplete,
    // or when the line ends with a bare LF (then the parser has failed).
    std::optional<QByteArray> takeLine();
    bool fail(int status);

    HttpLimits m_limits;
    QByteArray m_buffer;
    qsizetype m_scanned = 0; // bytes of the head in progress already examined
    Stage m_stage = Stage::Head;
    std::optional<HttpRequest> m_pending;
    qsizetype m_bodyLength = 0; // Content-Length, or the chunk still to read
    qsizetype m_trailerBytes = 0;
    int m_errorStatus = 0;
    bool m_keepAlive = true;
    bool m_pendingKeepAlive = true;
};

} // namespace kelza::httpcore
