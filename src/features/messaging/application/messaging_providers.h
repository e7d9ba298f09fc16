#pragma once

#include "platform/providers/providers.h"

#include <memory>

namespace kelza {

class MessagesRepository;

// The messages repository of the run.
extern const Provider<std::shared_ptr<MessagesRepository>> messagesRepositoryProvider;

} // namespace kelza
