#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>

namespace kelza {

// A kind of active network connection; None alone means no network at all.
enum class ConnectionKind { None, Ethernet, Wifi, Mobile, Bluetooth, Other };

using ConnectionKinds = QList<ConnectionKind>;

// Tells which network connections are active, now and on every change. Injectable:
// tests give one they drive themselves.
class ReachabilityMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The active connection kinds now; {None} when the network is unreachable.
    virtual ConnectionKinds currentKinds() const = 0;

Q_SIGNALS:
    void kindsChanged(const kelza::ConnectionKinds &kinds);
};

} // namespace kelza

Q_DECLARE_METATYPE(kelza::ConnectionKinds)
