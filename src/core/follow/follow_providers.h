#pragma once

#include "core/follow/follow_key.h"
#include "core/follow/follow_status.h"
#include "platform/providers/providers.h"

#include <memory>

namespace kelza {

class FollowRepository;

extern const Provider<std::shared_ptr<FollowRepository>> followRepositoryProvider;

// The status of one followed thing. Keys compare by value, so every follow button on
// the same thing shares this status.
extern const FutureProviderFamily<FollowStatus, FollowKey> followStatusProvider;

} // namespace kelza
