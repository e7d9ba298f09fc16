#pragma once

#include "platform/providers/provider.h"

#include <memory>

namespace kelza {

class MediaRepository;

// The match photos' repository of the run.
extern const Provider<std::shared_ptr<MediaRepository>> mediaRepositoryProvider;

} // namespace kelza
