/*
 * Reads and writes the JSON form of a subscription plan. Reading is strict except for the price,
 * which goes through helpers that turn whatever they receive into a finite number.
 */
#include "features/admin/data/models/plan.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cmath>

namespace kelza {

namespace {

double finiteOrZero(double number)
{
    return std::isfinite(number) ? number : 0.0;
}

// Covers an absent key too, since the caller passes the null pointer that if_contains gives. For
// example " 12.50 " reads as 12.5, while "12,50" does not parse and reads as 0.
double priceFromJson(const boost::json::value *value)
{
    if (!value)
        return 0.0;
    if (value->is_number())
        return finiteOrZero(value->to_number<double>());
    if (value->is_string()) {
        bool ok = false;
        const double parsed = json::toQString(value->get_string()).trimmed().toDouble(&ok);
        return ok ? finiteOrZero(parsed) : 0.0;
    }
    return 0.0;
}

} // namespace

Plan Plan::fromJson(const boost::json::object &json)
{
    Plan plan;
    plan.id = json::readInt(json, "id");
    plan.nom = json::readString(json, "nom");
    plan.prix = priceFromJson(json.if_contains("prix"));
    plan.description = json::readOptionalString(json, "description");
    plan.image = json::readOptionalString(json, "image");
    plan.statut = json::readIntOr(json, "statut", 1);
    plan.createdAt = json::readOptionalString(json, "created_at");
    plan.updatedAt = json::readOptionalString(json, "updated_at");
    return plan;
}

boost::json::object Plan::toJson() const
{
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"prix", prix},
        {"description", json::toJsonValue(description)},
        {"image", json::toJsonValue(image)},
        {"statut", statut},
        {"created_at", json::toJsonValue(createdAt)},
        {"updated_at", json::toJsonValue(updatedAt)},
    };
}

} // namespace kelza
