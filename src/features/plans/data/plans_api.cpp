#include "features/plans/data/plans_api.h"

#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "platform/json/json_reader.h"

#include <boost/json/value.hpp>

namespace kelza {

PlansApi::PlansApi(ApiClient &api)
    : m_api(api)
{ }

QCoro::Task<QList<PlanInfo>> PlansApi::plans()
{
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(QStringLiteral("/plans")));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    if (!answer.data)
        co_return QList<PlanInfo>();
    co_return json::readRecordList(json::arrayValue(*answer.data), "", &PlanInfo::fromJson);
}

} // namespace kelza
