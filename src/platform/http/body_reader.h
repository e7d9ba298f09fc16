#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

namespace kelza::http {

// Reads the body of one reply as it arrives, up to a limit: a reply whose
// Content-Length is over the limit is aborted as soon as its headers arrive, and one
// that sends more than the limit is aborted when the bytes read pass it. The body
// never takes more memory than the limit. Lives as a child of the reply.
class BodyReader final : public QObject
{
public:
    BodyReader(QNetworkReply *reply, qint64 limit);

    // True when the reply was aborted for its size.
    bool tooLarge() const { return m_tooLarge; }
    // The whole body once the reply has finished.
    QByteArray takeBody();

private:
    void checkLength();
    void read();
    void refuse();

    QNetworkReply *m_reply;
    qint64 m_limit;
    QByteArray m_body;
    bool m_tooLarge = false;
};

} // namespace kelza::http
