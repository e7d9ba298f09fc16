#pragma once

#include "platform/providers/providers.h"

#include <QList>

#include <memory>

namespace kelza {

class PropositionsRepository;
struct Proposition;

// The proposals' repository of the run.
extern const Provider<std::shared_ptr<PropositionsRepository>> propositionsRepositoryProvider;

// The proposals the signed-in user sent and received.
extern const FutureProvider<QList<Proposition>> propositionsProvider;

} // namespace kelza
