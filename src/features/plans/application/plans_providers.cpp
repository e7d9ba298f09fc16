#include "features/plans/application/plans_providers.h"

#include "core/network/api_client_provider.h"
#include "features/plans/data/plans_api.h"

#include <QCoro/QCoroTask>

namespace kelza {

const Provider<std::shared_ptr<PlansApi>> plansApiProvider{
    [](Ref &ref) { return std::make_shared<PlansApi>(*ref.watch(apiClientProvider)); }};

const FutureProvider<QList<PlanInfo>> plansProvider{autoDispose, [](Ref &ref) -> QCoro::Task<QList<PlanInfo>> {
                                                        const std::shared_ptr<PlansApi> api =
                                                            ref.watch(plansApiProvider);
                                                        co_return co_await api->plans();
                                                    }};

} // namespace kelza
