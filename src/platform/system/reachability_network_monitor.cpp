#include "platform/system/reachability_network_monitor.h"

#include "platform/system/first_frame.h"

namespace kelza {

namespace {

ConnectionKind kindOf(QNetworkInformation::TransportMedium medium)
{
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return ConnectionKind::Ethernet;
    case QNetworkInformation::TransportMedium::WiFi:
        return ConnectionKind::Wifi;
    case QNetworkInformation::TransportMedium::Cellular:
        return ConnectionKind::Mobile;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return ConnectionKind::Bluetooth;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return ConnectionKind::Other;
}

QNetworkInformation *loadReachabilityBackend()
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return nullptr;
    return QNetworkInformation::instance();
}

} // namespace

ConnectionKinds connectionKindsFor(QNetworkInformation::Reachability reachability,
                                   std::optional<QNetworkInformation::TransportMedium> medium)
{
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return {ConnectionKind::None};
    return {medium ? kindOf(*medium) : ConnectionKind::Other};
}

NetworkReachabilityMonitor::NetworkReachabilityMonitor(std::shared_ptr<FirstFrame> firstFrame, QObject *parent)
    : ReachabilityMonitor(parent)
{
    if (firstFrame && !firstFrame->isShown())
        connect(firstFrame.get(), &FirstFrame::shown, this, &NetworkReachabilityMonitor::loadBackend,
                Qt::SingleShotConnection);
    else
        loadBackend();
}

void NetworkReachabilityMonitor::loadBackend()
{
    m_information = loadReachabilityBackend();
    if (!m_information)
        return;
    const auto report = [this] { Q_EMIT kindsChanged(currentKinds()); };
    connect(m_information, &QNetworkInformation::reachabilityChanged, this, report);
    if (m_information->supports(QNetworkInformation::Feature::TransportMedium))
        connect(m_information, &QNetworkInformation::transportMediumChanged, this, report);
    // Until now the network counted as reachable.
    if (currentKinds() != ConnectionKinds{ConnectionKind::Other})
        report();
}

ConnectionKinds NetworkReachabilityMonitor::currentKinds() const
{
    if (!m_information)
        return {ConnectionKind::Other};
    std::optional<QNetworkInformation::TransportMedium> medium;
    if (m_information->supports(QNetworkInformation::Feature::TransportMedium))
        medium = m_information->transportMedium();
    return connectionKindsFor(m_information->reachability(), medium);
}

} // namespace kelza
