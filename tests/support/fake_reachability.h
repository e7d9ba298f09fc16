#pragma once

#include "platform/system/reachability_monitor.h"

namespace kelza::test {

// A reachability monitor the test drives: report() changes the kinds and tells the
// listeners, as the platform does on a network change.
class FakeReachability final : public ReachabilityMonitor
{
public:
    ConnectionKinds currentKinds() const override { return m_kinds; }

    void setKinds(const ConnectionKinds &kinds) { m_kinds = kinds; }
    void report(const ConnectionKinds &kinds)
    {
        m_kinds = kinds;
        Q_EMIT kindsChanged(kinds);
    }

private:
    ConnectionKinds m_kinds{ConnectionKind::Wifi};
};

} // namespace kelza::test
