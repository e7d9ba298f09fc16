#include "platform/system/clock_provider.h"

#include "platform/system/clock.h"

namespace kelza {

const Provider<std::shared_ptr<const Clock>> clockProvider{
    [](Ref &) -> std::shared_ptr<const Clock> { return std::make_shared<SystemClock>(); }};

} // namespace kelza
