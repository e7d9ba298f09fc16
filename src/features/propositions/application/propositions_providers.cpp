/*
 * Builds the repository on the watched API client, and on top of it an auto-disposed future that
 * fetches the list.
 */
#include "features/propositions/application/propositions_providers.h"

#include "core/network/api_client_provider.h"
#include "features/propositions/data/propositions_repository.h"

#include <QCoro/QCoroTask>

namespace kelza {

const Provider<std::shared_ptr<PropositionsRepository>> propositionsRepositoryProvider{
    [](Ref &ref) { return std::make_shared<PropositionsRepository>(*ref.watch(apiClientProvider)); }};

const FutureProvider<QList<Proposition>> propositionsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<QList<Proposition>> {
        // The local shared pointer keeps the repository alive while list() is suspended.
        const std::shared_ptr<PropositionsRepository> repository = ref.watch(propositionsRepositoryProvider);
        co_return co_await repository->list();
    }};

} // namespace kelza
