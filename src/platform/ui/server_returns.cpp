#include "platform/ui/server_returns.h"

namespace kelza::ui {

const StateProvider<int> serverReturnsProvider{[](Ref &) { return 0; }};

} // namespace kelza::ui
