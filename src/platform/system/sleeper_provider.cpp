#include "platform/system/sleeper_provider.h"

#include "platform/system/sleeper.h"

namespace kelza {

const Provider<std::shared_ptr<Sleeper>> sleeperProvider{
    [](Ref &) -> std::shared_ptr<Sleeper> { return std::make_shared<TimerSleeper>(); }};

} // namespace kelza
