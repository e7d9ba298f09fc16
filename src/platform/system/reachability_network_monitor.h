#pragma once

#include "platform/system/reachability_monitor.h"

#include <QNetworkInformation>

#include <memory>
#include <optional>

namespace kelza {

class FirstFrame;

// The connection kinds for what the platform reports. Only a disconnected network
// gives {None}: an unknown state counts as reachable ({Other}), and so does a network
// limited to the local site, where the server may live. The medium is none when the
// platform does not report it.
ConnectionKinds connectionKindsFor(QNetworkInformation::Reachability reachability,
                                   std::optional<QNetworkInformation::TransportMedium> medium);

// The reachability monitor over QNetworkInformation (its reachability backend). When
// the platform has no such backend, the network counts as reachable ({Other}) and no
// change is ever reported. The backend's plug-in is loaded once `firstFrame` is shown;
// until then the network counts as reachable, and a different state found then is
// reported as a change.
class NetworkReachabilityMonitor final : public ReachabilityMonitor
{
public:
    explicit NetworkReachabilityMonitor(std::shared_ptr<FirstFrame> firstFrame = {}, QObject *parent = nullptr);

    ConnectionKinds currentKinds() const override;

private:
    void loadBackend();

    QNetworkInformation *m_information = nullptr;
};

} // namespace kelza
