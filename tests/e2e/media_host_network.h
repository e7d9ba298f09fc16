#pragma once

#include <QNetworkAccessManager>
#include <QUrl>

namespace kelza::e2e {

// Sends what the client asks of the media host compiled into it to the session's own local
// server instead: the pictures of the demo data always load, from the server under test,
// whatever listens on the compiled-in address of this machine (or nothing).
class MediaHostNetwork final : public QNetworkAccessManager
{
public:
    explicit MediaHostNetwork(QUrl serverRoot, QObject *parent = nullptr);

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData = nullptr) override;

private:
    QUrl m_compiledRoot;
    QUrl m_serverRoot;
};

} // namespace kelza::e2e
