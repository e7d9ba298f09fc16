#pragma once

#include "core/network/api_client_provider.h"
#include "features/propositions/data/propositions_repository.h"
#include "platform/providers/providers.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <memory>

namespace kelza {

// The proposals' repository of the run.
inline const Provider<std::shared_ptr<PropositionsRepository>> propositionsRepositoryProvider{
    [](Ref &ref) { return std::make_shared<PropositionsRepository>(*ref.watch(apiClientProvider)); }};

// The proposals the signed-in user sent and received.
inline const FutureProvider<QList<Proposition>> propositionsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<QList<Proposition>> {
        const std::shared_ptr<PropositionsRepository> repository = ref.watch(propositionsRepositoryProvider);
        co_return co_await repository->list();
    }};

} // namespace kelza
