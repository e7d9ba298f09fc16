#pragma once

#include "platform/system/reachability_monitor.h"

namespace kelza::e2e {

// The machine's network as the test sets it: connected until told otherwise.
class SwitchableReachability final : public ReachabilityMonitor
{
public:
    ConnectionKinds currentKinds() const override { return m_kinds; }

    void switchTo(const ConnectionKinds &kinds)
    {
        m_kinds = kinds;
        Q_EMIT kindsChanged(kinds);
    }

private:
    ConnectionKinds m_kinds{ConnectionKind::Ethernet};
};

} // namespace kelza::e2e
