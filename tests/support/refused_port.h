#pragma once

#include <QtGlobal>

namespace kelza::test {

// A loopback port where every connection is refused, for the whole test run. The port is
// held by a bound socket that never listens, so no server of a test running at the same
// time can be given it (a port merely probed and closed could be, and would then answer).
quint16 refusedPort();

} // namespace kelza::test
