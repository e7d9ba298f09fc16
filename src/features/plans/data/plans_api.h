#pragma once

#include "features/plans/data/plan_info.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace kelza {

class ApiClient;

// The plans offered to the signed-in user. Nothing is cached: every call goes to the server.
// A transport error reaches the caller as its Failure; a list element that is not an object as
// json::JsonTypeError.
class PlansApi
{
public:
    // The client must outlive the reader.
    explicit PlansApi(ApiClient &api);

    // The active plans in the server's order; an empty answer gives none.
    QCoro::Task<QList<PlanInfo>> plans();

private:
    ApiClient &m_api;
};

} // namespace kelza
