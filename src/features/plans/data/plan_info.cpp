#include "features/plans/data/plan_info.h"

#include "shared/utils/amount_text.h"
#include "shared/utils/lenient_json.h"

namespace kelza {

PlanInfo PlanInfo::fromJson(const boost::json::object &object)
{
    PlanInfo plan;
    plan.id = lenient::asInt(object, "id").value_or(0);
    plan.nom = lenient::asStr(object, "nom").value_or(QString());
    plan.prix = lenient::asDouble(object, "prix").value_or(0);
    plan.description = lenient::asStr(object, "description");
    plan.image = lenient::asStr(object, "image");
    return plan;
}

QString priceLabel(const PlanInfo &plan)
{
    return amountText(plan.prix);
}

} // namespace kelza
