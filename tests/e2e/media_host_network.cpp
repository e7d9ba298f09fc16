#include "media_host_network.h"

#include "core/constants/api_constants.h"

#include <QNetworkProxy>
#include <QNetworkRequest>

#include <utility>

namespace kelza::e2e {

MediaHostNetwork::MediaHostNetwork(QUrl serverRoot, QObject *parent)
    : QNetworkAccessManager(parent)
    , m_compiledRoot(ApiConstants::mediaBaseUrl())
    , m_serverRoot(std::move(serverRoot))
{
    setProxy(QNetworkProxy::NoProxy);
}

QNetworkReply *MediaHostNetwork::createRequest(Operation operation, const QNetworkRequest &request,
                                               QIODevice *outgoingData)
{
    QUrl address = request.url();
    if (address.scheme() == m_compiledRoot.scheme() && address.host() == m_compiledRoot.host() &&
        address.port() == m_compiledRoot.port()) {
        address.setScheme(m_serverRoot.scheme());
        address.setHost(m_serverRoot.host());
        address.setPort(m_serverRoot.port());
    }
    QNetworkRequest redirected(request);
    redirected.setUrl(address);
    return QNetworkAccessManager::createRequest(operation, redirected, outgoingData);
}

} // namespace kelza::e2e
